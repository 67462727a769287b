#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/ColumnModel.h"
#include "platform/fake/FakePlatform.h"
#include "settings/Startup.h"

#include <memory>

// The store as the program starts it in a program folder: settings and
// folders prepared, every column filled from disk.
struct StartedStore {
    rovan::FakePlatform fake;
    rovan::AppContext context;
    rovan::LibraryState libraries;
    rovan::ColumnModel model;
    std::unique_ptr<rovan::ColumnState> columns;

    explicit StartedStore(const QString &folder)
    {
        fake.system->folder = folder + "/";
        rovan::prepareStore(context, *fake.system, fake.screen->sizeTwips);
        rovan::loadBulkKeys(context);
        columns = std::make_unique<rovan::ColumnState>(context, libraries, model);
        columns->applyColumnColours();
        columns->loadAllColumns();
        columns->refreshNameDisplays();
    }
};
