#include "MazeResources.h"

#include <QtCore/qglobal.h>

#include <mutex>

// Q_INIT_RESOURCE has to be used outside of any namespace.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

void initMazeResources()
{
    static std::once_flag once;
    std::call_once(once, registerResources);
}
