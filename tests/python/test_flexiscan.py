"""The Python module's main paths. ctest runs each test with PYTHONPATH at the built module and
FLEXISCAN_CLI, the command line of the same build, whose --json output is the independent path
the module's results must equal to the last bit."""

import csv
import json
import math
import os
import subprocess
import sys
import tempfile
import threading
import unittest

import flexiscan
import numpy

EXAMPLES = os.environ["FLEXISCAN_EXAMPLES"]
TENDONS = os.path.join(EXAMPLES, "tendons.txt")
COMBINATIONS = os.path.join(EXAMPLES, "combinacoes.csv")


def cli_json(*arguments):
    """The --json output of flexiscan-cli on the tendons example (status 3: a row fails)."""
    run = subprocess.run([os.environ["FLEXISCAN_CLI"], "--project", TENDONS, *arguments, "--json"],
                         capture_output=True, text=True, check=False)
    if run.returncode not in (0, 3):
        raise AssertionError(run.stderr)
    return json.loads(run.stdout)


def combination_rows():
    """The combinations' CSV as a list of dicts, the numbers read by float (rounded correctly,
    as the program reads them)."""
    with open(COMBINATIONS, encoding="utf-8") as table:
        return [{**row, **{k: float(row[k]) for k in ("N", "Mxx", "Myy")}}
                for row in csv.DictReader(table)]


def same(a, b):
    """Equal to the last bit; a number without a finite value is null in JSON."""
    if isinstance(a, float) and math.isnan(a):
        return b is None
    return a == b and type(a) is type(b)


class ModuleTest(unittest.TestCase):
    def test_forces(self):
        # A plain 20 x 40 cm rectangle, 3.5 per mille at the top and -3.5 at the bottom: the
        # neutral line through the centroid, x = h/2 = 20 cm compressed. With t = u/x (u above
        # the neutral line) the strain is 3.5 t; the parabola-rectangle of fck 30 (n = 2,
        # εc2 = 2 ‰) gives σ/σcd = ε - ε²/4 up to t = 4/7 and 1 beyond, σcd = 0.85 fck/γc.
        #   N = σcd b x [∫(3.5t - 3.0625t²)dt over 0..4/7 + 3/7] = σcd b x 17/21
        #   M = σcd b x² [∫(3.5t² - 3.0625t³)dt over 0..4/7 + (1 - (4/7)²)/2]
        s = flexiscan.Section([[-10, -20], [10, -20], [10, 20], [-10, 20]])
        sigma_cd, b, x, t = 0.85 * 3.0 / 1.4, 20.0, 20.0, 4.0 / 7.0
        n = sigma_cd * b * x * 17.0 / 21.0
        m = sigma_cd * b * x * x * (3.5 * t**3 / 3 - 3.0625 * t**4 / 4 + (1 - t * t) / 2)
        result = flexiscan.forces(s, 3.5, -3.5, 0)
        self.assertAlmostEqual(result["Forca"], n, delta=1e-9 * n)
        self.assertAlmostEqual(result["Mxx"], m, delta=1e-9 * m)
        self.assertAlmostEqual(result["Myy"], 0, delta=1e-9 * m)
        self.assertEqual(result["plane"], {"Angulo": 0.0, "Eps1": 3.5, "Eps2": -3.5})

    def test_axial_limits(self):
        # The start-up section, 20 x 40 cm, fck 30, four bars of 1 cm2 (CA-50):
        # Nmax = 0.85 fcd Ac + As Es εc2 = 0.85 (3/1.4) 800 + 4 x 21000 x 0.002 = 1625.143 kN,
        # Nmin = -As fyd = -4 x 50/1.15 = -173.913 kN.
        limits = flexiscan.axial_limits(flexiscan.Section.startup())
        nmax, nmin = 0.85 * (3.0 / 1.4) * 800 + 4 * 21000 * 0.002, -4 * 50 / 1.15
        self.assertAlmostEqual(limits["Nmax"], nmax, delta=1e-9 * nmax)
        self.assertAlmostEqual(limits["Nmin"], nmin, delta=1e-9 * -nmin)

    def test_results_equal_the_command_line(self):
        s = flexiscan.Section.open(TENDONS)
        envelope = flexiscan.envelope(s, 1000)
        points = cli_json("elu", "--nd", "1000")["envelope"]
        self.assertEqual(set(envelope), set(points[0]))
        self.assertEqual(len(envelope["Angulo"]), len(points))
        for key, column in envelope.items():
            for value, point in zip(column.tolist(), points):
                self.assertTrue(same(value, point[key]), (key, value, point[key]))

        checks = flexiscan.check(s, combination_rows())
        rows = cli_json("verificar", "--combinacoes", COMBINATIONS)["combinacoes"]
        self.assertEqual(len(checks), len(rows))
        for check, row in zip(checks, rows):
            self.assertEqual(set(check), set(row))
            for key, value in check.items():
                self.assertTrue(same(value, row[key]), (key, value, row[key]))

        curve = flexiscan.moment_curvature(s, 800)
        expected = cli_json("momcurv", "--nd", "800")
        self.assertEqual(curve["points"]["Curvatura"].tolist(),
                         [p["Curvatura"] for p in expected["points"]])
        self.assertEqual(flexiscan.service(s, 500, 2000, 0),
                         cli_json("els", "--n", "500", "--mxx", "2000"))

    def test_nbr_crack_settings_as_the_command_line_takes_them(self):
        s = flexiscan.Section.open(TENDONS)
        self.assertEqual(flexiscan.service(s, 500, -9000, caa="IV", protensao="parcial", eta1=1.4),
                         cli_json("els", "--n", "500", "--mxx", "-9000", "--caa", "IV",
                                  "--protensao", "parcial", "--eta1", "1.4"))
        checks = flexiscan.check(s, combination_rows(), caa="IV", alfa_e=10)
        rows = cli_json("verificar", "--combinacoes", COMBINATIONS, "--caa", "IV",
                        "--alfa-e", "10")["combinacoes"]
        self.assertEqual(len(checks), len(rows))
        for check, row in zip(checks, rows):
            self.assertIn("wk_nbr", check)
            for key, value in check.items():
                self.assertTrue(same(value, row[key]), (key, value, row[key]))
        for wrong in ({"caa": "V"}, {"protensao": "total", "caa": "II"}, {"eta1": 1.4}):
            with self.subTest(wrong=wrong), self.assertRaises(ValueError):
                flexiscan.check(s, combination_rows(), **wrong)

    def test_check_takes_a_data_frame(self):
        try:
            import pandas
        except ImportError:
            self.skipTest("no pandas")
        s = flexiscan.Section.open(TENDONS)
        checks = flexiscan.check(s, pandas.DataFrame(combination_rows()))
        self.assertEqual(checks, flexiscan.check(s, combination_rows()))
        table = pandas.DataFrame(checks)
        self.assertEqual(list(table.columns), list(checks[0]))
        self.assertEqual(len(table), 5)

    def test_refusals(self):
        square = [[0, 0], [20, 0], [20, 20], [0, 20]]
        cases = [  # the call, the program's message and the place
            (lambda: flexiscan.axial_limits(flexiscan.Section(square[:2] + [[20, math.nan]])),
             "Polígono, linha 3, coluna Y (cm): 'NAN' não é um número válido",
             {"table": "polygon", "row": 3, "column": "Y (cm)", "field": None}),
            (lambda: flexiscan.check(flexiscan.Section(square), [
                {"nome": "a", "tipo": "ELU", "N": 0, "Mxx": 0, "Myy": 0},
                {"nome": "b", "tipo": "ELX", "N": 0, "Mxx": 0, "Myy": 0}]),
             "linha 2, coluna tipo: tipo 'ELX' desconhecido (use ELU ou ELS)",
             {"table": "combinations", "row": 2, "column": "tipo", "field": None}),
            (lambda: flexiscan.Section(square, materials=flexiscan.Materials(gamma_c=0)),
             "γc: o valor deve ser maior que zero.",
             {"table": None, "row": None, "column": None, "field": "gamma_c"}),
            (lambda: flexiscan.axial_limits(flexiscan.Section([[0, 0], [10, 0], [20, 0]])),
             "Polígono sem área: os pontos não podem estar todos sobre uma reta!",
             {"table": None, "row": None, "column": None, "field": None}),
        ]
        for call, message, place in cases:
            with self.subTest(message=message):
                with self.assertRaises(flexiscan.Refused) as refused:
                    call()
                self.assertIsInstance(refused.exception, ValueError)
                self.assertEqual(str(refused.exception), message)
                for name, value in place.items():
                    self.assertEqual(getattr(refused.exception, name), value)

    def test_save_and_open(self):
        s = flexiscan.Section([[0, 0], [30, 0], [30, 50], [0, 50]], bars=[[5, 5, 2], [25, 5, 2]],
                              materials=flexiscan.Materials(fck=40))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "viga.flexiscan")
            s.save(path)
            self.assertEqual(os.listdir(folder), ["viga.flexiscan"])  # no temporary file left
            again = flexiscan.Section.open(path)
        numpy.testing.assert_array_equal(again.bars, s.bars)
        self.assertEqual(again.materials.fck, 40)
        self.assertEqual(flexiscan.axial_limits(again), flexiscan.axial_limits(s))

    def test_threads(self):
        s = flexiscan.Section.open(TENDONS)
        rows = combination_rows()
        alone = (flexiscan.envelope(s, 1000), flexiscan.check(s, rows))
        results = [None, None]

        def run(k):
            results[k] = (flexiscan.envelope(s, 1000), flexiscan.check(s, rows))

        threads = [threading.Thread(target=run, args=(k,)) for k in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for envelope, checks in results:
            for key, column in alone[0].items():
                numpy.testing.assert_array_equal(envelope[key], column)
            self.assertEqual(checks, alone[1])

    def test_threads_from_the_start(self):
        # Threads whose analyses are the first of the interpreter (the module's first arrays).
        script = ("import flexiscan, threading\n"
                  f"s = flexiscan.Section.open({TENDONS!r})\n"
                  "threads = [threading.Thread(target=flexiscan.envelope, args=(s, 1000))\n"
                  "           for _ in range(4)]\n"
                  "[t.start() for t in threads]\n"
                  "[t.join() for t in threads]\n")
        subprocess.run([sys.executable, "-c", script], check=True, timeout=120)

    def test_surface(self):
        surface = flexiscan.surface(flexiscan.Section.open(TENDONS), 5)
        self.assertEqual(surface["niveis"], 5)
        edges = {}
        for triangle in surface["mesh"]["triangles"].tolist():
            for a, b in zip(triangle, triangle[1:] + triangle[:1]):
                edges[(a, b)] = edges.get((a, b), 0) + 1
        # A closed mesh, every triangle counter-clockwise seen from outside: each edge runs
        # once each way.
        self.assertTrue(all(edges.get((b, a)) == 1 and n == 1 for (a, b), n in edges.items()))
        # The caps alone are no surface, as in the window and the command line.
        with self.assertRaises(flexiscan.Refused) as refused:
            flexiscan.surface(flexiscan.Section.open(TENDONS), 2)
        self.assertIn("deve ser um inteiro de 3 a 2001", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
