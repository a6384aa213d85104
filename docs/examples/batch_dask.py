#!/usr/bin/env python3
"""The ultimate limit state of many projects with Dask (docs/python.md): each project opened
with the flexiscan module on a worker, its axial limits and its envelope at Nd computed (and a
table of load combinations checked, when one is given), then one CSV table of them all.

  batch_dask.py RESULTS PROJECT...                 a LocalCluster, one worker per core
  batch_dask.py --workers 2 RESULTS PROJECT...     a LocalCluster of two worker processes
  batch_dask.py --threads 2 RESULTS PROJECT...     a LocalCluster of two threads in this
                                                   process (the module releases Python's
                                                   lock while it computes; starts at once)
  batch_dask.py --scheduler HOST:8786 RESULTS ...  the workers of a running scheduler
  batch_dask.py --synchronous RESULTS PROJECT...   no cluster: one project after the other
  batch_dask.py --lista LIST RESULTS               the projects named in LIST, one a line

Writes RESULTS/elu.csv, one row per project sorted by name, and RESULTS/falhas.txt with the
projects that failed, one a line (why on stderr; the exit status is then 1, and the table holds
the others). The
project paths must be readable by every worker (a shared folder on a cluster).
"""

import argparse
import csv
import math
import os
import sys

import dask
import dask.bag

COLUMNS = ["projeto", "Nd", "Nmax", "Nmin", "pontos", "Mxx_max", "Myy_max", "eta_max",
           "verificados"]


def analyse(path, nd, combinations):
    """One project's row, or its failure: what a worker does."""
    import flexiscan  # imported on the worker, where the Debian package installed it

    try:
        section = flexiscan.Section.open(path)
        limits = flexiscan.axial_limits(section)
        envelope = flexiscan.envelope(section, nd)
        row = {"projeto": os.path.basename(path), "Nd": nd, **limits,
               "pontos": len(envelope["Angulo"]), "Mxx_max": float(envelope["Mxx"].max()),
               "Myy_max": float(envelope["Myy"].max())}
        if combinations:
            checks = flexiscan.check(section, combinations)
            etas = [c["utilizacao"] for c in checks
                    if c["utilizacao"] is not None and math.isfinite(c["utilizacao"])]
            row["eta_max"] = max(etas, default=None)
            row["verificados"] = sum(c["verificado"] for c in checks)
        return row
    except (ValueError, OSError) as error:  # flexiscan.Refused, flexiscan.FileError
        return {"falha": path, "motivo": str(error)}


def read_combinations(path):
    """The combinations' CSV (nome, tipo, N, Mxx, Myy) as a list of dicts."""
    with open(path, encoding="utf-8-sig", newline="") as table:
        return [{**row, **{k: float(row[k]) for k in ("N", "Mxx", "Myy")}}
                for row in csv.DictReader(table)]


def write_whole(path, write):
    """Writes a file whole or not at all: a temporary file beside it, renamed over it."""
    part = path + ".part"
    with open(part, "w", encoding="utf-8", newline="") as file:
        write(file)
    os.replace(part, path)


def run(projects, nd, combinations, options):
    bag = dask.bag.from_sequence(projects, partition_size=options.per_task)
    rows = bag.map(analyse, nd, combinations)
    if options.synchronous:
        return rows.compute(scheduler="synchronous")
    from dask.distributed import Client, LocalCluster

    if options.scheduler:
        with Client(options.scheduler) as client:
            return client.compute(rows).result()
    if options.threads:
        cluster = LocalCluster(n_workers=1, threads_per_worker=options.threads, processes=False,
                               dashboard_address=None)
    else:
        cluster = LocalCluster(n_workers=options.workers, threads_per_worker=1,
                               dashboard_address=None)
    with cluster, Client(cluster) as client:
        return client.compute(rows).result()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("results", help="folder of the table (created when missing)")
    parser.add_argument("projects", nargs="*", help="project files")
    parser.add_argument("--lista", help="a file naming more project files, one a line")
    parser.add_argument("--nd", type=float, default=0.0, help="design axial force Nd, kN (0)")
    parser.add_argument("--combinacoes", help="CSV of load combinations to check every project")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--scheduler", help="address of a running dask scheduler (HOST:8786)")
    where.add_argument("--workers", type=int, help="workers of the LocalCluster (one per core)")
    where.add_argument("--threads", type=int, help="threads of a LocalCluster in this process")
    where.add_argument("--synchronous", action="store_true", help="no cluster")
    parser.add_argument("--per-task", type=int, default=50, help="projects per task (50)")
    options = parser.parse_args()
    combinations = read_combinations(options.combinacoes) if options.combinacoes else None
    projects = list(options.projects)
    if options.lista:
        with open(options.lista, encoding="utf-8") as listing:
            projects += [line.rstrip("\r\n") for line in listing if line.strip()]
    if not projects:
        parser.error("no project given")

    rows = run(projects, options.nd, combinations, options)
    failures = [row for row in rows if "falha" in row]
    table = sorted((row for row in rows if "falha" not in row), key=lambda r: r["projeto"])
    os.makedirs(options.results, exist_ok=True)

    def write_table(file):
        writer = csv.DictWriter(file, COLUMNS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(table)

    write_whole(os.path.join(options.results, "elu.csv"), write_table)
    write_whole(os.path.join(options.results, "falhas.txt"),
                lambda file: file.writelines(f["falha"] + "\n" for f in failures))
    if failures:
        print(f"batch_dask.py: {len(failures)} projects failed:", file=sys.stderr)
        for failure in failures:
            print(f"{failure['falha']}: {failure['motivo']}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
