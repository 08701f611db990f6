/*
 * Keeps one observer for the whole process. When one is set, sends it the verb and any non-empty
 * names joined by spaces, and returns its answer.
 */
#include "workfolder/EntryCallObserver.h"

namespace {

EntryCallObserver observer = nullptr;

} // namespace

void ObserveEntryCalls(EntryCallObserver newObserver) {
    observer = newObserver;
}

int TellEntryCall(QLatin1StringView verb, const QString& name, const QString& other) {
    if (!observer)
        return 0;
    QString call = verb;
    for (const QString* part : {&name, &other}) {
        if (!part->isEmpty())
            call += u' ' + *part;
    }
    return observer(call);
}
