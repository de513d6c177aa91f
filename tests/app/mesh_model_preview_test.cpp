// The mesh model dialog's preview of the tooth-geometry model: the tooth pair drawn with its
// relief, following the fields as they are typed, and the reason in words when they give no teeth.
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QTimer>
#include <QtTest/QtTest>

#include "mesh_model_dlg.h"
#include "mesh_model_preview.h"
#include "plot/curve_chart.h"
#include "tooth_pair_drawing.h"

using namespace kinevar;

namespace {

GearPairCase geometricCase() {
    GearPairCase c;
    c.meshModel = MeshModelKind::Geometric;
    return c;
}

QLineEdit* field(const QDialog& dialog, const char* key) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(key));
}

// Types `text` over a field as a user does, then lets the preview catch up at once instead of
// after its pause.
void retype(CMeshModelDlg& dialog, const char* key, const QString& text) {
    QLineEdit* edit = field(dialog, key);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QVERIFY(dialog.findChild<QTimer*>(QStringLiteral("previewTimer"))->isActive());
    dialog.flushPreview();
}

QImage picture(QWidget* widget) {
    return widget->grab().toImage();
}

bool chartsShown(const MeshModelPreview& preview) {
    const QList<QChartView*> views = preview.findChildren<QChartView*>();
    return views.size() == 2 &&
           std::all_of(views.begin(), views.end(), [](QChartView* v) { return v->isVisible(); });
}

// The preview's charts as numbers: the points of the unloaded mesh stiffness k_m, and the
// static transmission error's subtitle, which gives its peak-to-peak.
struct ChartValues {
    QList<QPointF> stiffness;
    QString transmissionError;
};

ChartValues chartValues(const MeshModelPreview& preview) {
    const std::vector<CurveChart*> charts = preview.charts();
    if (charts.size() != 2) qFatal("the preview has no charts");
    for (QAbstractSeries* series : charts[0]->series())
        if (series->name() == QStringLiteral("k_m"))
            return {static_cast<QLineSeries*>(series)->points(), charts[1]->subtitle()};
    qFatal("no k_m on the stiffness chart");
}

}  // namespace

class MeshModelPreviewTest : public QObject {
    Q_OBJECT

private slots:
    // The drawing shows the relief magnified by a round factor, and says by how much; changing
    // the relief changes the drawing and, with a larger relief, the factor.
    void drawingFollowsTheReliefAndLabelsItsScale() {
        CMeshModelDlg dialog(geometricCase(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ToothPairDrawing* drawing = dialog.preview()->drawing();
        QVERIFY(drawing->isVisible());
        QCOMPARE(drawing->scaleLabel(), QStringLiteral("Sans correction de tête"));
        const QImage plain = picture(drawing);

        struct Step {
            const char* key;
            QString text;
            double scale;  // a quarter of the 4 mm module over the larger relief, rounded down
        };
        QImage before = plain;
        for (const Step& step :
             {Step{"pinionTipReliefUm", "20", 50.0}, Step{"wheelTipReliefUm", "60", 10.0},
              Step{"wheelTipReliefLength", "0.5", 10.0}}) {
            retype(dialog, step.key, step.text);
            QCOMPARE(dialog.preview()->problem(), QString());
            QCOMPARE(drawing->reliefScale(), step.scale);
            QVERIFY2(drawing->scaleLabel().contains(QStringLiteral("×%1").arg(step.scale)),
                     qPrintable(drawing->scaleLabel()));
            const QImage after = picture(drawing);
            QVERIFY2(after != before, step.key);
            before = after;
        }
        // The parabolic shape is a relief of its own.
        dialog.findChild<QComboBox*>(QStringLiteral("tipReliefShape"))->setCurrentIndex(1);
        dialog.flushPreview();
        QVERIFY(picture(drawing) != before);
    }

    // The charts at the case's torque follow the fields: a tip relief changes the transmission
    // error and leaves the unloaded stiffness as it was (it only opens gaps), a deeper tool
    // changes the stiffness of the teeth.
    void chartsFollowTheFields() {
        CMeshModelDlg dialog(geometricCase(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        MeshModelPreview& preview = *dialog.preview();
        const std::vector<CurveChart*> charts = preview.charts();
        QCOMPARE(int(charts.size()), 2);
        QVERIFY(charts[0]->title().contains(QStringLiteral("Raideur d'engrènement")));
        QVERIFY(charts[1]->title().contains(QStringLiteral("Erreur de transmission statique")));

        struct Step {
            const char* key;
            QString text;
            bool stiffnessChanges;
            bool errorChanges;
        };
        ChartValues before = chartValues(preview);
        for (const Step& step : {Step{"pinionTipReliefUm", "12", false, true},
                                 Step{"toolDedendumCoef", "1.4", true, true}}) {
            retype(dialog, step.key, step.text);
            const ChartValues after = chartValues(preview);
            QCOMPARE(after.stiffness != before.stiffness, step.stiffnessChanges);
            QCOMPARE(after.transmissionError != before.transmissionError, step.errorChanges);
            QVERIFY(chartsShown(preview));
            before = after;
        }
        // Unsound fields: the reason instead of the charts.
        retype(dialog, "pinionTipReliefLength", QStringLiteral("0"));
        QVERIFY(!preview.problem().isEmpty());
        QVERIFY(!chartsShown(preview));
    }

    // Fields that give no teeth show the reason, the run's own message, instead of the charts,
    // and no teeth; sound fields bring them back.
    void unsoundFieldsShowTheReason() {
        CMeshModelDlg dialog(geometricCase(), false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        struct Entry {
            const char* key;
            QString text;
            QString reason;  // the start of what the preview says
        };
        for (const Entry& entry :
             {Entry{"pinionTipReliefUm", "-3", "« Correction de tête, roue motrice"},
              Entry{"wheelTipReliefLength", "1.5", "« Longueur de correction, roue menée"},
              Entry{"toolDedendumCoef", "abc", "« Creux de l'outil"}}) {
            const QString kept = field(dialog, entry.key)->text();
            retype(dialog, entry.key, entry.text);
            const QString problem = dialog.preview()->problem();
            QVERIFY2(problem.startsWith(entry.reason), qPrintable(problem));
            QVERIFY2(problem.contains(entry.text), qPrintable(problem));
            QVERIFY(!chartsShown(*dialog.preview()));
            QVERIFY(!dialog.preview()->drawing()->message().isEmpty());
            retype(dialog, entry.key, kept);
            QCOMPARE(dialog.preview()->problem(), QString());
            QVERIFY(chartsShown(*dialog.preview()));
            QVERIFY(dialog.preview()->drawing()->message().isEmpty());
        }
    }

    // Only the tooth-geometry model has a preview; the dialog of the others is as it was.
    void previewOnlyForTheToothGeometryModel() {
        CMeshModelDlg dialog(GearPairCase{}, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.findChild<QTimer*>(QStringLiteral("previewTimer"))->isActive());
        QVERIFY(!dialog.preview()->isVisible());
        QVERIFY(!dialog.preview()->drawing()->isVisible());
        const int narrow = dialog.width();
        auto* model = dialog.findChild<QComboBox*>(QStringLiteral("meshModel"));
        model->setCurrentIndex(int(MeshModelKind::Geometric));
        QVERIFY(dialog.preview()->isVisible());
        QVERIFY(dialog.preview()->drawing()->isVisible());
        QVERIFY(dialog.width() > narrow);
        model->setCurrentIndex(int(MeshModelKind::Periodic));
        QVERIFY(!dialog.preview()->isVisible());
        // Typing in a field of the other models asks nothing of the hidden preview.
        retypeWithoutPreview(dialog);
    }

private:
    static void retypeWithoutPreview(CMeshModelDlg& dialog) {
        QLineEdit* edit = field(dialog, "singleContactRatio");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("0.6"));
        QVERIFY(!dialog.findChild<QTimer*>(QStringLiteral("previewTimer"))->isActive());
    }
};

QTEST_MAIN(MeshModelPreviewTest)
#include "mesh_model_preview_test.moc"
