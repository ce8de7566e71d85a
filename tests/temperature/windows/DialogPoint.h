#pragma once

#include "temperature/windows/DialogSearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

// The item of that text chosen; the test fails when the list lacks it.
inline void Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

// Every list and field of a measuring point that the sample's resistance thermometers serve.
inline void FillPoint(TForm2& f) {
    Choose(f.ComboBox1, "*");
    Choose(f.ComboBox2, "жидкость");
    Choose(f.ComboBox3, "аналоговый");
    Choose(f.ComboBox6, "нейтральным");
    Choose(f.ComboBox10, "без взрывозащиты");
    Choose(f.ComboBox7, "простая");
    Choose(f.ComboBox5, "1");
    f.Edit1->setText("0");
    f.Edit2->setText("100");
    f.Edit8->setText("-20");
    f.Edit9->setText("40");
    f.Edit3->setText("0");
    f.Edit4->setText("100");
}
