#pragma once

#include <QIcon>
#include <functional>

// An icon that is made by `make` only when it is first drawn or asked for a picture or its
// sizes; until then it costs nothing and is not null.
QIcon DeferredIcon(std::function<QIcon()> make);
