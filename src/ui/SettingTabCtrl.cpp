#include "ui/SettingTabCtrl.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include "ui/BandedPaint.h"
#include "ui/QtOwnership.h"

namespace vantrel {

namespace {

constexpr int kStripHeightWithoutTabs = 22;
constexpr int kPageMargin = 2;

/// Gives the keyboard focus to the first control of `page` that takes it by
/// Tab, as a dialog does when it gets the focus; the page itself when it has
/// none.
void FocusFirstControl(QWidget& page) {
    for (QWidget* next = page.nextInFocusChain(); next != nullptr && next != &page;
         next = next->nextInFocusChain()) {
        if (!page.isAncestorOf(next)) {
            continue;
        }
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isEnabled() &&
            next->isVisibleTo(&page)) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page.setFocus(Qt::OtherFocusReason);
}

/// The tab strip, with the focus mark on the selected tab while it has the
/// keyboard focus (the style draws none on tabs).
class FocusMarkedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent* event) override {
        QTabBar::paintEvent(event);
        if (!hasFocus() || currentIndex() < 0) {
            return;
        }
        QStylePainter painter(this);
        QStyleOptionFocusRect mark;
        mark.initFrom(this);
        const int inset = 1 + style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &mark, this);
        mark.rect = tabRect(currentIndex()).adjusted(inset, inset, -inset, -inset);
        // Shown whenever the strip has the focus, as a tab control shows it.
        mark.state |= QStyle::State_KeyboardFocusChange;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, mark);
    }
};

}  // namespace

SettingTabCtrl::SettingTabCtrl(QWidget* parent) : QWidget(parent) {
    m_tabBar = MakeChild<FocusMarkedTabBar>(this);
    m_tabBar->setDrawBase(false);
    m_tabBar->setExpanding(false);
    // The focus the control takes by Tab shows on the selected tab.
    setFocusProxy(m_tabBar);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int) { OnSelChange(); });
    PlaceTabBar();
}

// The records go with the vector; the page widgets are children of this
// control and end with it.
SettingTabCtrl::~SettingTabCtrl() = default;

int SettingTabCtrl::AddPage(const PageClass& pageClass, const QString& caption, unsigned templateId,
                            int image) {
    if (!pageClass.createObject) {
        return -1;
    }
    std::unique_ptr<SettingPage> object = pageClass.createObject();
    if (!object) {
        return -1;
    }
    if (!object->Create(static_cast<int>(templateId & 0xFFFFu), this)) {
        return -1;
    }
    // The page is now a child of this control, which deletes it with itself.
    SettingPage* page = object.release();
    page->setParent(this);

    const int index = PageCount();
    m_pages.push_back(TabPageInfo{page, caption, image});
    page->hide();
    page->setEnabled(false);
    {
        // Adding a tab by program is no selection change of the operator's.
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->insertTab(index, caption);
    }
    PlaceTabBar();
    return index;
}

bool SettingTabCtrl::SelectPage(int index) {
    if (index < 0 || index >= PageCount()) {
        return false;
    }
    SettingPage* page = m_pages[static_cast<std::size_t>(index)].page;
    if (page == m_activePage) {
        return true;
    }
    if (m_activePage != nullptr) {
        m_activePage->setEnabled(false);
        m_activePage->hide();
    }
    page->setEnabled(true);
    page->show();
    FocusFirstControl(*page);
    m_activePage = page;
    {
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->setCurrentIndex(index);
    }
    return true;
}

void SettingTabCtrl::OnSelChange() {
    m_activeIndex = m_tabBar->currentIndex();
    SelectPage(m_activeIndex);
}

int SettingTabCtrl::StripHeight() const {
    if (m_tabBar->count() == 0) {
        return kStripHeightWithoutTabs;
    }
    return m_tabBar->tabRect(0).height() + 4;
}

QRect SettingTabCtrl::PageArea() const {
    const int h = StripHeight();
    const QRect client = rect();
    return QRect(kPageMargin, h, client.width() - 2 * kPageMargin,
                 client.height() - h - 2 * kPageMargin);
}

void SettingTabCtrl::LayoutPages() {
    const QRect area = PageArea();
    for (const TabPageInfo& info : m_pages) {
        info.page->setGeometry(area);
        if (info.page != m_activePage) {
            info.page->hide();
        }
    }
    if (m_activePage != nullptr) {
        m_activePage->show();
    }
}

SettingPage* SettingTabCtrl::Page(int index) const {
    if (index < 0 || index >= PageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)].page;
}

QString SettingTabCtrl::Caption(int index) const {
    if (index < 0 || index >= PageCount()) {
        return {};
    }
    return m_pages[static_cast<std::size_t>(index)].caption;
}

void SettingTabCtrl::PlaceTabBar() {
    m_tabBar->setGeometry(0, 0, width(), m_tabBar->sizeHint().height());
}

void SettingTabCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceTabBar();
    LayoutPages();
}

void SettingTabCtrl::paintEvent(QPaintEvent* /*event*/) {
    // The frame around the page area, joined to the tab strip.
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = m_tabBar->shape();
    option.tabBarSize = m_tabBar->sizeHint();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int h = m_tabBar->count() == 0 ? 0 : m_tabBar->height() - 1;
    option.rect = rect().adjusted(0, h, 0, 0);
    option.tabBarRect = m_tabBar->geometry();
    QStylePainter painter(this);
    PaintInBands(painter, rect(),
                 [&]() { painter.drawPrimitive(QStyle::PE_FrameTabWidget, option); });
}

}  // namespace vantrel
