#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <type_traits>

class QIODevice;

// Plain text as the tool and the program write it: lines that end at LF or CR LF, and records of
// three fields, each followed by ';'.

// The line without its end.
inline QByteArrayView WithoutLineEnd(QByteArrayView line) {
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Calls visit with each line of the text, without its end; a last line may lack one.
template <typename Visit> void ForEachTextLine(QByteArrayView text, Visit visit) {
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = end < 0 ? text : text.first(end + 1);
        text = text.sliced(line.size());
        visit(WithoutLineEnd(line));
    }
}

// The next line of a text file without its end; empty at the end of the file.
QByteArray ReadTextLine(QIODevice& file);

// Three fields in one text laid out as "first;second;third;", with where each field starts kept
// beside it: a field holding ';' stays whole, and a long list of records stays one text a record.
template <typename Text> struct FieldedRecord {
    using View = std::conditional_t<std::is_same_v<Text, QString>, QStringView, QByteArrayView>;

    Text line;
    qsizetype secondAt = 0;
    qsizetype thirdAt = 0;

    static FieldedRecord FromFields(View first, View second, View third) {
        FieldedRecord record;
        record.line.reserve(first.size() + second.size() + third.size() + 3);
        for (View field : {first, second, third})
            record.line.append(field).append(typename Text::value_type(u';'));
        record.secondAt = first.size() + 1;
        record.thirdAt = record.secondAt + second.size() + 1;
        return record;
    }

    // Fields 0 to 2; empty for any other number.
    View Field(int field) const {
        if (line.isEmpty() || field < 0 || field > 2)
            return {};
        const qsizetype starts[] = {0, secondAt, thirdAt, line.size()};
        return View(line).sliced(starts[field], starts[field + 1] - starts[field] - 1);
    }
};
