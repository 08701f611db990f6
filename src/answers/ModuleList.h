#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

// The records of a listing in one buffer, laid out as the record file holds them: each record
// "name;version;size text;" followed by CR LF, in the user's 8-bit code page, the name and the
// version exactly the bytes the tool printed. Where each record's fields start is kept beside
// it, so a field holding ';' stays whole.
class ModuleList {
public:
    // Room for this many records of this many bytes in all, line ends included.
    void Reserve(qsizetype records, qsizetype bytes);
    // Starts a record with its name and version; FinishRecord ends it after its size text has
    // been appended to Bytes().
    void StartRecord(QByteArrayView name, QByteArrayView version);
    void FinishRecord();
    void Append(QByteArrayView name, QByteArrayView version, QByteArrayView sizeText);

    qsizetype Count() const { return qsizetype(m_records.size()); }
    // The record without its line end.
    QByteArrayView Line(qsizetype record) const;
    // Fields 0 to 2 of a record; empty for any other number.
    QByteArrayView Field(qsizetype record, int field) const;
    // The record with its line end.
    QByteArrayView LineWithEnd(qsizetype record) const;
    // Every record with its line end, in the order parsed.
    const QByteArray& Bytes() const { return m_bytes; }
    QByteArray& Bytes() { return m_bytes; }

    // Field 0 to 2 as the grid shows it: the name's text holds its bytes exactly
    // (FromLocal8BitExact), for the save and the erase to pass back.
    QString Cell(qsizetype record, int field) const;

private:
    // Where the version and the size text start, counted from the record's start: a listing
    // whose name and version fill 4 GiB is no listing.
    struct Record {
        qsizetype start;
        quint32 secondAt;
        quint32 thirdAt;
    };

    qsizetype End(qsizetype record) const;

    QByteArray m_bytes;
    std::vector<Record> m_records;
};
