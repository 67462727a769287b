#pragma once

#include "help/FAQForm.h"
#include "help/HelpRoutine.h"
#include "help/MainHelp.h"
#include "help/QuickHelp.h"
#include "viewer/Launchers.h"

#include <QObject>
#include <QPointer>

namespace rovan {

class EditWindow;
struct AppContext;
struct LibraryState;
struct Platform;

// Quick help in every window that has a help area, the FAQ window (F1,
// "Help") and the About window ("Upgrades").
class HelpController : public QObject
{
    Q_OBJECT
public:
    HelpController(AppContext &context, const LibraryState &libraries, const ColumnModel &model,
                   EditWindow &edit, Platform &platform);
    ~HelpController() override;

    // Opens the FAQ window, or brings it to the front; over a modal window
    // it opens above that window and takes input beside it.
    void showFaq();
    // The About window, modally, over the control panel.
    void showAbout();

    FAQForm *faqWindow() const { return m_faq; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppContext &m_context;
    EditWindow &m_edit;
    Launchers m_launchers;
    MainHelp m_mainHelp;
    HelpRoutine m_optionsHelp;
    HelpRoutine m_moreOptionsHelp;
    HelpRoutine m_editorHelp;
    HelpRoutine m_faqHelp;
    QuickHelp m_quickHelp;
    QPointer<FAQForm> m_faq;
};

} // namespace rovan
