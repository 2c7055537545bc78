#include "runtime/zugang.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <algorithm>

#include "runtime/fenster.h"

namespace felmor {

namespace {

// A label without text or picture says nothing; a screen reader would announce it as an
// empty label.
bool leer(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return label != nullptr && label->text().isEmpty() && label->pixmap().isNull();
}

// The controls of a window a person sees, in the order of the window's children.
QWidgetList sichtbare_kinder(const QWidget* fenster) {
    QWidgetList kinder;
    for (QObject* o : fenster->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || w->isWindow() || w->isHidden() || leer(w)) continue;
        kinder.append(w);
    }
    return kinder;
}

// A window without a title is named by the first of its texts.
QString erster_text(const QWidget* fenster) {
    for (QWidget* w : sichtbare_kinder(fenster))
        if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty())
            return label->text().simplified();
    return {};
}

// The children of a window change as controls are shown or hidden and as labels get or
// lose their text; Qt tells the screen reader of neither as a change of the window's
// children. The watcher sees the controls show, hide and repaint (a label repaints when its
// text changes) and tells it once the events are handled.
class Kinderwaechter : public QObject {
public:
    explicit Kinderwaechter(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
        fenster->installEventFilter(this);
        for (QObject* o : fenster->children())
            if (o->isWidgetType()) o->installEventFilter(this);
        kinder_ = sichtbare_kinder(fenster);
        name_ = name();
    }

    bool eventFilter(QObject* objekt, QEvent* e) override {
        if (objekt == fenster_) {
            if (e->type() == QEvent::ChildAdded) {
                QObject* kind = static_cast<QChildEvent*>(e)->child();
                if (kind->isWidgetType()) kind->installEventFilter(this);
                vormerken();
            } else if (e->type() == QEvent::ChildRemoved ||
                       e->type() == QEvent::WindowTitleChange) {
                vormerken();
            }
            return false;
        }
        switch (e->type()) {
            case QEvent::Show:
            case QEvent::Hide:
                vormerken();
                break;
            case QEvent::Paint:
                if (qobject_cast<QLabel*>(objekt) != nullptr) vormerken();
                break;
            default:
                break;
        }
        return false;
    }

private:
    QString name() const {
        return fenster_->windowTitle().isEmpty() && fenster_->accessibleName().isEmpty()
                   ? erster_text(fenster_)
                   : QString();
    }

    void vormerken() {
        if (vorgemerkt_) return;
        vorgemerkt_ = true;
        QMetaObject::invokeMethod(
            this, [this] { melde(); }, Qt::QueuedConnection);
    }

    void melde() {
        vorgemerkt_ = false;
        if (!QAccessible::isActive()) return;
        const QWidgetList kinder = sichtbare_kinder(fenster_);
        if (kinder != kinder_) {
            kinder_ = kinder;
            QAccessibleEvent e(fenster_, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&e);
        }
        if (const QString n = name(); n != name_) {
            name_ = n;
            QAccessibleEvent e(fenster_, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    }

    QWidget* fenster_;
    QWidgetList kinder_;
    QString name_;
    bool vorgemerkt_ = false;
};

class Fensterzugang : public QAccessibleWidget {
public:
    Fensterzugang(QWidget* fenster, QAccessible::Role rolle) : QAccessibleWidget(fenster, rolle) {
        if (fenster->findChild<Kinderwaechter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
            new Kinderwaechter(fenster);
    }

    int childCount() const override { return static_cast<int>(sichtbare_kinder(widget()).size()); }

    QAccessibleInterface* child(int index) const override {
        const QWidgetList kinder = sichtbare_kinder(widget());
        if (index < 0 || index >= kinder.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(kinder.at(index));
    }

    int indexOfChild(const QAccessibleInterface* kind) const override {
        if (kind == nullptr) return -1;
        const QWidgetList kinder = sichtbare_kinder(widget());
        const auto it = std::find(kinder.begin(), kinder.end(), kind->object());
        return it == kinder.end() ? -1 : static_cast<int>(it - kinder.begin());
    }

    QString text(QAccessible::Text art) const override {
        QString t = QAccessibleWidget::text(art);
        if (art == QAccessible::Name && t.isEmpty()) t = erster_text(widget());
        return t;
    }
};

// Asked for each class of an object in turn, the most derived first: a window of ours gets
// its interface at its own class, every other object Qt's. The plain message box is Qt's
// window, which would leave its hidden icon in the tree.
QAccessibleInterface* fabrik(const QString& klasse, QObject* objekt) {
    if (!objekt->isWidgetType() || klasse != QLatin1String(objekt->metaObject()->className()))
        return nullptr;
    auto* w = static_cast<QWidget*>(objekt);
    if (qobject_cast<Fenster*>(w) != nullptr) return new Fensterzugang(w, QAccessible::Dialog);
    if (qobject_cast<QMessageBox*>(w) != nullptr)
        return new Fensterzugang(w, QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

void melde_aktuelle_zelle(QAbstractItemView* gitter) {
    if (!QAccessible::isActive() || !gitter->hasFocus()) return;
    const QModelIndex aktuell = gitter->currentIndex();
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(gitter);
    if (!aktuell.isValid() || zugang == nullptr || zugang->tableInterface() == nullptr) return;
    QAccessibleInterface* zelle = zugang->tableInterface()->cellAt(aktuell.row(), aktuell.column());
    const int kind = zelle != nullptr ? zugang->indexOfChild(zelle) : -1;
    if (kind < 0) return;
    QAccessibleEvent e(gitter, QAccessible::Focus);
    e.setChild(kind);
    QAccessible::updateAccessibility(&e);
}

void richte_zugang_ein() {
    static bool eingerichtet = false;
    if (eingerichtet) return;
    eingerichtet = true;
    QAccessible::installFactory(&fabrik);
}

}  // namespace felmor
