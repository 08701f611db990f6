#pragma once

#include <QString>

// The help's own files beside its pages: the page it opens on, its contents and its index.
inline const QString HelpContentsPage = QStringLiteral("index.html");
inline const QString HelpContentsFile = QStringLiteral("Blumdrift.hhc");
inline const QString HelpIndexFile = QStringLiteral("Blumdrift.hhk");

// The folder of the help's pages where no viewer for the compiled help exists: "help" beside the
// program, as in the build folder, or else the program's data folder of the prefix it is
// installed under (share/blumdrift/help), which is where a missing page is then looked for.
QString HelpPagesFolder();
