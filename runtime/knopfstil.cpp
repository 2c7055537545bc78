#include "runtime/knopfstil.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include "runtime/fenster.h"

namespace felmor {

namespace {

constexpr int kEinzug = 4;  // pixels from a push button's edge to its focus frame

class Knopfstil : public QProxyStyle {
public:
    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        nimm_vorlagenschrift(widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        const auto* knopf = qstyleoption_cast<const QStyleOptionButton*>(option);
        const bool eigener_rahmen =
            knopf != nullptr && (element == CE_PushButton || element == CE_RadioButton);
        if (!eigener_rahmen || !(option->state & State_HasFocus)) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        // The style's own mark of the focus looks like the default button's; the button
        // is drawn without it, and the dotted frame marks the focus.
        QStyleOptionButton ohne = *knopf;
        ohne.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &ohne, p, widget);
        const QRect rahmen =
            element == CE_PushButton
                ? option->rect.adjusted(kEinzug, kEinzug, -kEinzug - 1, -kEinzug - 1)
                : subElementRect(SE_RadioButtonFocusRect, option, widget).adjusted(0, 0, -1, -1);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(rahmen);
        p->restore();
    }
};

}  // namespace

void setze_knopfstil() {
    // Over the style Qt chose (or the one the user named); the proxy takes it over.
    QApplication::setStyle(new Knopfstil(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace felmor
