#pragma once

#include "FakePasteHost.h"
#include "settings/Startup.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>

#include <memory>

namespace rovan {

// A program folder in a temporary folder with the store started from the
// given settings, and a paste engine on fake services.
struct PasteRig {
    QTemporaryDir dir;
    FakePlatform fake;
    AppContext context;
    FakePasteHost host;
    std::unique_ptr<PasteEngine> engine;

    explicit PasteRig(const SettingsRecord &settings = {})
    {
        fake.system->folder = dir.path() + "/";
        replaceFileContent(dir.filePath("ClipZet.ini"), settings.toBytes());
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        engine = std::make_unique<PasteEngine>(context, *fake.platform, host);
    }
};

} // namespace rovan
