/*
 * Table-driven tests of two readers of a device's answer: ReadFourthLine, which takes the fourth
 * line from a QIODevice, and OsVersionText, which turns the hexadecimal version field of a line
 * into dotted text. Each row is fed through a QBuffer or passed directly, and the result, or the
 * error text ResultOrError gives back, is compared with the expected column.
 */
#include "answers/DeviceInfo.h"
#include "support/ErrorText.h"

#include <QBuffer>
#include <QTest>

class TestDeviceInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheFourthLine_data();
    void readsTheFourthLine();
    void decodesTheVersionField_data();
    void decodesTheVersionField();
};

void TestDeviceInfo::readsTheFourthLine_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("fourth");
    QTest::newRow("LF") << QByteArray("a\nb\nc\nd\ne\n") << QByteArray("d");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\nd x\r\ne\r\n") << QByteArray("d x");
    QTest::newRow("no final line end") << QByteArray("a\nb\nc\nd") << QByteArray("d");
    // Only LF ends a line; a CR is dropped just before an LF, as in the CR LF row, but a lone CR
    // stays inside the line.
    QTest::newRow("lone CR stays in the line")
        << QByteArray("a\nb\nc\nd\re\n") << QByteArray("d\re");
    // Fewer than four lines, or an empty fourth one, give an empty array, not a failure.
    QTest::newRow("three lines") << QByteArray("a\nb\nc\n") << QByteArray();
    QTest::newRow("empty fourth line") << QByteArray("a\r\nb\r\nc\r\n\r\ne\r\n") << QByteArray();
    QTest::newRow("empty answer") << QByteArray() << QByteArray();
}

void TestDeviceInfo::readsTheFourthLine() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, fourth);
    QBuffer buffer(&answer);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(ReadFourthLine(buffer), fourth);
}

void TestDeviceInfo::decodesTheVersionField_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("result");
    const QByteArray label = "OS Version:        "; // 19 characters
    QTest::newRow("4050112") << label + "4050112"
                             << "OS Version: 4.5.1.18";
    QTest::newRow("40201ab") << label + "40201ab"
                             << "OS Version: 4.2.1.171";
    QTest::newRow("upper case") << label + "40201AB"
                                << "OS Version: 4.2.1.171";
    QTest::newRow("text after the field") << label + "4050112ffff more"
                                          << "OS Version: 4.5.1.18";
    QTest::newRow("25 characters") << label + "405011"
                                   << "OS Version: 4.5.1.1";
    // The error texts show each piece read as hexadecimal with a "$" before it: a piece cut to
    // nothing fails as '$', a blank one as '$ ', and 0g as '$0g'.
    QTest::newRow("24 characters, last piece empty") << label + "40501"
                                                     << "'$' is not a valid integer value";
    QTest::newRow("too short") << QByteArray("short") << "'$' is not a valid integer value";
    QTest::newRow("blanks only") << QByteArray(30, ' ') << "'$ ' is not a valid integer value";
    QTest::newRow("not hexadecimal") << label + "40g0112"
                                     << "'$0g' is not a valid integer value";
}

void TestDeviceInfo::decodesTheVersionField() {
    QFETCH(QByteArray, line);
    QFETCH(QString, result);
    QCOMPARE(ResultOrError([&] { return OsVersionText(line); }), result);
}

QTEST_GUILESS_MAIN(TestDeviceInfo)
#include "tst_DeviceInfo.moc"
