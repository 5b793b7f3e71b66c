// Precompiled for the Qt layers and their tests: the standard headers and the Qt Widgets
// headers nearly all of them reach through the framework's window classes.
#pragma once
// Qt's keywords stay macros (QCustomPlot's header uses them): no name of ours may be "slots",
// "signals" or "emit" in a Qt layer.
#include "Std.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
