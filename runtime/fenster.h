// The base of every window, the one routine that shows windows modally, and the plain
// message box. Only window units include this header.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "runtime/platz.h"

class QPushButton;

namespace felmor {

// Screen text from Windows-1252 and back.
QString qs(const std::string& cp1252);
std::string cp(const QString& text);

// Base of the setup's windows. The activation handler FormActivate runs once the window
// is shown. Windows whose activation starts work or opens windows run it at their first
// activation only; the others run it again whenever a modal window opened over them
// closes (zeige_modal calls it).
//
// How the windows take their keys: Enter presses the button that has the focus,
// else the default button; Esc presses the first enabled cancel button, else nothing; while a
// button has the focus, the plain letter of a button's accelerator presses that button, as
// Alt with the letter does anywhere (in an edit field the letter is typed).
// The windows close themselves through done(); a close event is the title bar's close box
// or Alt+F4, and does what schliessfeld says. (So neither Esc nor the close box reaches
// QDialog::reject, which closes any window.)
class Fenster : public QDialog {
    Q_OBJECT
public:
    explicit Fenster(QWidget* owner = nullptr, bool nur_erste_aktivierung = false);
    virtual void FormActivate() {}
    // Runs FormActivate unless the window runs it once only and already has.
    void aktiviere();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // The cancel buttons in creation order; none: Esc does nothing.
    virtual std::vector<QPushButton*> abbrechknoepfe() const { return {}; }
    // The close box: by default the window has none, and stays open.
    virtual void schliessfeld() {}

private:
    bool drueckt_kuerzel(QKeyEvent* e);
    void erste_aktivierung();
    bool nur_erste_;
    bool aktiviert_ = false;
    bool gezeigt_ = false;
};

// Show a window modally and return its result. The window below gets its activation again
// when this one closes.
int zeige_modal(QDialog* fenster);

// The plain message box: that caption (Windows-1252), the text, one "OK" button.
void zeige_nachricht(const std::string& titel, const std::string& text);

// Called once for every window after it is shown and activated: tests and unattended mode
// answer windows through it. An empty function removes it. An answerer may set another one,
// or none, while it answers.
using Antworter = std::function<void(QDialog*)>;
void setze_antworter(Antworter antworter);
Antworter hol_antworter();

// Fonts, the pictures of the windows, message pump, busy cursor and the missing-text report
// for the routines below the windows, and the windows as the interface of the runs.
void gui_einrichten();

// Designer layouts know font sizes in points only; ours give them in pixels through the
// dynamic property "pixelSize" of a window or control. Applies them, the window first so
// that controls without a size of their own inherit its size.
void setze_pixelschriften(QWidget* fenster);

// The layouts name the fonts of Windows (MS Sans Serif, Arial, Lucida Console) and are drawn
// with Liberation Sans and DejaVu Sans Mono on every system, also where the named ones are
// there: gives a control the font it is drawn with (the style does, for every control).
void nimm_vorlagenschrift(QWidget* w);

}  // namespace felmor
