#include "workfolder/EntryCallObserver.h"

namespace {

EntryCallObserver observer = nullptr;

} // namespace

void ObserveEntryCalls(EntryCallObserver newObserver) {
    observer = newObserver;
}

void TellEntryCall(const QString& call) {
    if (observer)
        observer(call);
}
