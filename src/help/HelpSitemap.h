#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// One entry of the help's contents (Blumdrift.hhc) or index (Blumdrift.hhk): its title, the page
// it opens (a file name in the help's folder, perhaps with "#anchor"), and how deep it is nested,
// from 0 for the outermost list.
struct HelpTopic {
    QString name;
    QString page;
    int depth = 0;

    friend bool operator==(const HelpTopic&, const HelpTopic&) = default;
};

// The topics of a sitemap as the help compiler reads it: each <OBJECT type="text/sitemap"> with its
// "Name" and "Local" parameters, in order, nested by the <UL> lists around it. The text is in the
// help's code page, Windows Latin-1. Markup that is no sitemap is passed over.
QList<HelpTopic> ReadHelpSitemap(QByteArrayView text);
