#pragma once
// While a run goes on, Escape pressed anywhere in the program asks the engine to cancel it.
// The key still reaches its window.
#include <QObject>

class EscapeKeyFilter : public QObject {
public:
    // Installs the filter on the application until the object is destroyed.
    EscapeKeyFilter();
    ~EscapeKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
