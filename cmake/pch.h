#pragma once
#include <QtCore>
#if __has_include(<QtWidgets>)
#include <QtGui>
#include <QtWidgets>
#endif
#include <memory>
#include <string>
#include <vector>
