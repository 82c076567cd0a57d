// Precompiled header shared by every target: the Qt headers nearly every file uses.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
#endif
