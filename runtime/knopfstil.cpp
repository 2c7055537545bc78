#include "runtime/knopfstil.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace felmor {

namespace {

constexpr int kEinzug = 4;  // pixels from the button's edge to its focus frame

class Knopfstil : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, p, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(option->rect.adjusted(kEinzug, kEinzug, -kEinzug - 1, -kEinzug - 1));
        p->restore();
    }
};

}  // namespace

void setze_knopfstil() {
    // Over the style Qt chose (or the one the user named); the proxy takes it over.
    QApplication::setStyle(new Knopfstil(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace felmor
