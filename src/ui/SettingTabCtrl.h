#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "editors/SettingPage.h"

class QTabBar;

namespace vantrel {

/// The tab control that hosts the key action editor pages. It draws its own
/// tab strip (a tab bar child) and places the pages itself: every page is a
/// child of this widget, sized to the area below the strip, and exactly one of
/// them (the selected one) is shown and enabled.
class SettingTabCtrl : public QWidget {
    Q_OBJECT
public:
    explicit SettingTabCtrl(QWidget* parent = nullptr);
    ~SettingTabCtrl() override;

    /// Creates a page of `pageClass` from dialog template `templateId` (low 16
    /// bits) as a hidden, disabled child and appends a tab for it. Returns
    /// its index, or -1 when the page or its template cannot be created.
    int AddPage(const PageClass& pageClass, const QString& caption, unsigned templateId, int image);

    /// Shows, enables and focuses page `index` and hides and disables the one
    /// shown before. False for an index out of range (nothing changes).
    bool SelectPage(int index);

    /// Moves every page to the area below the tab strip; only the active page
    /// stays visible.
    void LayoutPages();

    /// Tab index as read at the last selection change; the owner sets it
    /// after selecting the first page.
    int ActiveIndex() const { return m_activeIndex; }
    void SetActiveIndex(int index) { m_activeIndex = index; }

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    /// The page at `index`, or null when there is none.
    SettingPage* Page(int index) const;
    SettingPage* ActivePage() const { return m_activePage; }
    QString Caption(int index) const;
    QTabBar& TabBar() const { return *m_tabBar; }

    /// The height of the tab strip: tab 0's height plus 4, or 22 without tabs.
    int StripHeight() const;
    /// Where LayoutPages puts the pages: below the strip, 2 pixels in.
    QRect PageArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSelChange();
    void PlaceTabBar();

    struct TabPageInfo {
        SettingPage* page = nullptr;  ///< child of this control
        QString caption;
        int image = 0;
    };

    std::vector<TabPageInfo> m_pages;
    SettingPage* m_activePage = nullptr;
    int m_activeIndex = 0;
    QTabBar* m_tabBar = nullptr;
};

}  // namespace vantrel
