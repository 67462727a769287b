#pragma once

// The main window with its viewer and the Options window's controller over
// a fresh program folder, for widget tests.

#include "StartedStore.h"

#include "app/OptionsController.h"
#include "mainwindow/EditWindow.h"
#include "viewer/ClipViewer.h"

#include <QTemporaryDir>

struct MainWindowRig {
    QTemporaryDir dir;
    StartedStore store{dir.path()};
    rovan::EditWindow edit{store.model};
    rovan::ClipViewer viewer{&edit};
    rovan::OptionsController options{
        {store.context, store.libraries, *store.columns, store.model, edit, viewer, *store.fake.platform}};
};
