// The program's own start with one built-in resource damaged: the resource that
// DAMAGED_RESOURCE names ("artwork" or "layout") gives way, for the paths it holds,
// to the compiled .rcc file that DAMAGED_RCC names, and keeps the rest. (The program
// itself reads no environment; this test build does, as the test's X session
// starts programs without arguments.)

#include "app/entry_sequence.h"

#include <QResource>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The registration functions rcc made for the program's resources.
int qInitResources_artwork();
int qCleanupResources_artwork();
int qInitResources_layout();
int qCleanupResources_layout();

namespace {

struct Resource {
    const char* name;
    int (*add)();
    int (*remove)();
};
constexpr Resource kResources[] = {
    {"artwork", qInitResources_artwork, qCleanupResources_artwork},
    {"layout", qInitResources_layout, qCleanupResources_layout},
};

// Resources are looked up in the order they were registered: take the real one off,
// put the damaged file first, then the real one back behind it.
bool putFirst(const char* name, const char* rccFile) {
    for (const Resource& resource : kResources) {
        if (std::strcmp(resource.name, name) != 0) continue;
        resource.remove();
        const bool registered = QResource::registerResource(QString::fromLocal8Bit(rccFile));
        resource.add();
        return registered;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const char* resource = std::getenv("DAMAGED_RESOURCE");
    const char* rccFile = std::getenv("DAMAGED_RCC");
    if (!resource || !rccFile || !putFirst(resource, rccFile)) {
        std::fprintf(stderr, "damaged_start: set DAMAGED_RESOURCE (artwork or layout) and DAMAGED_RCC (a .rcc file)\n");
        return 2;
    }
    return app::runEntrySequence(argc, argv);
}
