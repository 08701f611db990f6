// The text of the code page that goes back byte for byte: what a module name the tool listed
// becomes, what goes back to the tool, and what the user reads.
#include "base/LocalText.h"

#include <QRandomGenerator>
#include <QTest>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#ifndef Q_OS_WIN
namespace {

QString Units(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t unit : units)
        text += QChar(unit);
    return text;
}

} // namespace
#endif

class TestLocalText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsEveryByte_data();
    void keepsEveryByte();
    void bringsBackAnyBytes();
};

void TestLocalText::keepsEveryByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readable");
    QTest::newRow("ASCII") << QByteArray("alpha_1.0") << "alpha_1.0"
                           << "alpha_1.0";
#ifdef Q_OS_WIN
    // The suites run under Wine, whose ANSI code page is 1252.
    QTest::newRow("a byte of the code page")
        << QByteArray("caf\xe9") << QStringLiteral(u"caf\u00e9") << QStringLiteral(u"caf\u00e9");
    QTest::newRow("UTF-8 read as the code page")
        << QByteArray("caf\xc3\xa9") << QStringLiteral(u"caf\u00c3\u00a9")
        << QStringLiteral(u"caf\u00c3\u00a9");
#else
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xd0\x96\xd0\xbe\xd1\x80\xd0\xb0")
                           << QStringLiteral(u"caf\u00e9 \u0416\u043e\u0440\u0430")
                           << QStringLiteral(u"caf\u00e9 \u0416\u043e\u0440\u0430");
    // U+1F4A9's low surrogate, DCA9, lies in the kept bytes' range: it is no kept byte.
    QTest::newRow("UTF-8 beyond the BMP")
        << QByteArray("\xf0\x9f\x92\xa9") << Units({0xD83D, 0xDCA9}) << Units({0xD83D, 0xDCA9});
    QTest::newRow("a Latin-1 byte")
        << QByteArray("caf\xe9") << "caf" + Units({0xDCE9}) << QStringLiteral(u"caf\u00e9");
    QTest::newRow("lowest and highest byte")
        << QByteArray("\x80-\xff") << Units({0xDC80, u'-', 0xDCFF})
        << QStringLiteral(u"\u0080-\u00ff");
    QTest::newRow("a byte beside UTF-8")
        << QByteArray("\xc3\xa9\xe9") << Units({0x00E9, 0xDCE9}) << QStringLiteral(u"\u00e9\u00e9");
    QTest::newRow("a sequence cut short")
        << QByteArray("\xe2\x82x") << Units({0xDCE2, 0xDC82, u'x'})
        << QStringLiteral(u"\u00e2\u0082x");
    QTest::newRow("an overlong form")
        << QByteArray("\xc0\xaf") << Units({0xDCC0, 0xDCAF}) << QStringLiteral(u"\u00c0\u00af");
    QTest::newRow("a lone continuation byte")
        << QByteArray("a\xa9") << Units({u'a', 0xDCA9}) << QStringLiteral(u"a\u00a9");
    // The UTF-8 form of a kept byte's own code point is no UTF-8: three kept bytes, not U+DCE9.
    QTest::newRow("a surrogate's form")
        << QByteArray("\xed\xb3\xa9") << Units({0xDCED, 0xDCB3, 0xDCA9})
        << QStringLiteral(u"\u00ed\u00b3\u00a9");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})
        << QStringLiteral(u"\u00f4\u0090\u0080\u0080");
#endif
}

void TestLocalText::keepsEveryByte() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, readable);
#ifdef Q_OS_WIN
    if (GetACP() != 1252)
        QSKIP("The expected texts are those of the ANSI code page 1252");
#endif
    QCOMPARE(FromLocal8BitExact(bytes), text);
    QCOMPARE(ToLocal8BitExact(text), bytes);
    QCOMPARE(ReadableText(text), readable);
}

// Random names, and every text of one or two bytes, come back as they were.
void TestLocalText::bringsBackAnyBytes() {
#ifdef Q_OS_WIN
    QSKIP("On Windows the ANSI code page decides which bytes come back");
#else
    QList<QByteArray> names;
    for (int first = 0; first < 256; ++first) {
        names << QByteArray(1, char(first));
        for (int second = 0; second < 256; ++second)
            names << QByteArray(1, char(first)).append(char(second));
    }
    QRandomGenerator random(27);
    for (int i = 0; i < 20000; ++i) {
        QByteArray name(random.bounded(3, 16), Qt::Uninitialized);
        // Mostly bytes that start or continue a UTF-8 sequence, so that some of them form one.
        for (char& byte : name)
            byte = char(random.bounded(4) == 0 ? random.bounded(0x20, 0x80)
                                               : random.bounded(0x80, 0x100));
        names << name;
    }
    for (const QByteArray& name : std::as_const(names)) {
        const QString text = FromLocal8BitExact(name);
        if (ToLocal8BitExact(text) != name)
            QFAIL(qPrintable("lost: " + name.toHex(' ')));
        if (name.isValidUtf8() && text != QString::fromUtf8(name))
            QFAIL(qPrintable("UTF-8 read otherwise: " + name.toHex(' ')));
    }
#endif
}

QTEST_GUILESS_MAIN(TestLocalText)
#include "tst_LocalText.moc"
