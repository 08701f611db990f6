/*
 * Reads a help sitemap's entries from its markup with regular expressions rather than a parser.
 * Tag matches each opening or closing tag, passing over '>' inside quoted values; Attribute picks
 * out name and value pairs, and Unescaped turns five entities back into characters.
 * ReadHelpSitemap walks the tags in order, counting open UL lists for depth and filling one entry
 * per sitemap OBJECT from its PARAM tags.
 */
#include "help/HelpSitemap.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A tag: its name, then the rest up to '>', in which attribute values are quoted.
const QRegularExpression
    Tag(QStringLiteral(R"re(<\s*(/?)\s*([a-z]+)((?:[^>"']|"[^"]*"|'[^']*')*)>)re"),
        QRegularExpression::CaseInsensitiveOption);
// A name and its value, quoted or not.
const QRegularExpression
    Attribute(QStringLiteral(R"re(([a-z]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"),
              QRegularExpression::CaseInsensitiveOption);

// "&amp;" is replaced last, so that "&amp;lt;" becomes "&lt;" rather than "<".
QString Unescaped(QString text) {
    static const QList<std::pair<QString, QString>> entities = {
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&#39;"), QStringLiteral("'")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
    };
    for (const auto& [entity, character] : entities)
        text.replace(entity, character, Qt::CaseInsensitive);
    return text;
}

QString AttributeValue(const QString& attributes, QStringView name) {
    for (const QRegularExpressionMatch& match : Attribute.globalMatch(attributes)) {
        if (match.capturedView(1).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Only the group that matched (double-quoted, single-quoted or bare) has a start at or
        // after 0, so an empty quoted value still counts as found.
        for (int value = 2; value <= 4; ++value) {
            if (match.capturedStart(value) >= 0)
                return Unescaped(match.captured(value));
        }
    }
    return {};
}

} // namespace

QList<HelpTopic> ReadHelpSitemap(QByteArrayView text) {
    QList<HelpTopic> topics;
    int lists = 0;
    // The entry being read, between <OBJECT type="text/sitemap"> and </OBJECT>.
    std::optional<HelpTopic> entry;
    for (const QRegularExpressionMatch& match : Tag.globalMatch(QString::fromLatin1(text))) {
        const bool closing = !match.capturedView(1).isEmpty();
        const QString name = match.captured(2).toLower();
        const QString attributes = match.captured(3);
        if (name == u"ul") {
            // A stray closing UL cannot drive the count below 0.
            lists = std::max(0, lists + (closing ? -1 : 1));
        } else if (name == u"object" && closing) {
            // An entry without a Name is dropped; one without Local is kept with an empty page.
            if (entry && !entry->name.isEmpty())
                topics << *entry;
            entry.reset();
        } else if (name == u"object") {
            // Depth is the open lists less one: an entry inside the outermost UL gets 0, and one
            // in a UL nested inside it gets 1.
            if (AttributeValue(attributes, u"type").compare(u"text/sitemap", Qt::CaseInsensitive) ==
                0)
                entry = HelpTopic{{}, {}, std::max(0, lists - 1)};
        } else if (name == u"param" && entry) {
            const QString parameter = AttributeValue(attributes, u"name");
            if (parameter.compare(u"Name", Qt::CaseInsensitive) == 0)
                entry->name = AttributeValue(attributes, u"value");
            else if (parameter.compare(u"Local", Qt::CaseInsensitive) == 0)
                entry->page = AttributeValue(attributes, u"value");
        }
    }
    return topics;
}
