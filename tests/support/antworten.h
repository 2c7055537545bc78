// Answers the modal windows that a routine under test opens, in order, and keeps a log of
// every window shown.
#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_felmor {

struct Gezeigt {
    std::string klasse;  // class name, for example "felmor::Tinfofrm" or "QMessageBox"
    QString titel;
    QString text;  // message box text, or the text of the window's Label1
};

class Antworten {
public:
    using Aktion = std::function<void(QDialog*)>;
    Antworten();
    ~Antworten();

    // The next window is answered by this action (after its activation ran).
    Antworten& dann(Aktion aktion);
    // Shortcuts: click the button of that object name / press a key on the window.
    Antworten& klick(const char* button);
    Antworten& taste(int key);

    std::vector<Gezeigt> gezeigt;
    // Windows for which no answer was queued; they were closed.
    int unerwartet = 0;

    static void klicke(QDialog* d, const char* button);
    static void druecke(QDialog* d, int key);

private:
    std::deque<Aktion> aktionen_;
};

}  // namespace testing_felmor
