// Precompiled header of the test programs: the widget set plus QtTest.
#pragma once
#ifdef __cplusplus
#include "vq_gui_pch.h"
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#endif
