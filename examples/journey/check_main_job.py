#!/usr/bin/python3
"""check_main_job.py <output folder>: checks each file the main job passed from one program to the next."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'zeb', 'library', 'testdata'))
import zeb_struct  # noqa: E402  (the independent ZEB reader of the tests)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def records(path):
    data = open(path, 'rb').read()
    pos = 0
    while pos + 6 <= len(data):
        code, length = struct.unpack_from('<HI', data, pos)
        yield code, data[pos + 6:pos + 6 + length]
        pos += 6 + length


def daily_values(path):
    """{variable: {date: value}} of the valid daily values of a database."""
    values = {}
    for code, body in records(path):
        kind, form = (code >> 4) & 7, (code >> 2) & 3
        if code & 0x40 or kind not in (2, 3) or form not in (0, 3) or code & 3:
            continue
        count = struct.unpack_from('<H', body, 0)[0]
        if form == 3:
            date, offset = int(struct.unpack_from('<d', body, 2)[0]), 10
        else:
            date, offset = struct.unpack_from('<H', body, 2)[0] * 1000 + 1, 4
        step, variable, units, attribute = struct.unpack_from('<IIIB', body, offset)
        offset += 13
        series = struct.unpack_from('<%d%s' % (count, 'e' if kind == 3 else 'f'), body, offset)
        offset += count * (2 if kind == 3 else 4)
        qualities = list(body[offset:offset + count]) if attribute & 0x40 else [attribute] * count
        for i, (value, quality) in enumerate(zip(series, qualities)):
            if quality < 128 and step == 0x1900:
                values.setdefault(variable, {})[zeb_struct.add_days(date, i)] = round(value, 2)
    return values


def sample_days():
    """{date: (srad, tmax, tmin, rain)} of the bundled DSSAT sample, its years in 2000+; None for missing."""
    days = {}
    with open(os.path.join(ROOT, 'examples', 'import', 'perrindal_sample.WTH')) as f:
        for line in f:
            words = line.split()
            if len(words) >= 5 and words[0].isdigit() and len(words[0]) == 5:
                date = 2000000 + int(words[0])
                # -99: missing in the sample, so in every file after it.
                days[date] = tuple(None if float(w) == -99 else float(w) for w in words[1:5])
    return days


def known(sample, column):
    return {d: v[column] for d, v in sample.items() if v[column] is not None}


def main(out):
    project = os.path.join(out, 'home', 'Simulation', 'Projects', 'valley')
    sample = sample_days()
    check(len(sample) == 31, 'the sample holds 31 days (%d)' % len(sample))

    # The project, copied from the installed skeleton.
    marker = os.path.join(project, '.VD_project')
    check(os.path.isfile(marker) and open(marker).read() == '[project]\n', 'the project marker %s' % marker)
    for folder in ['Scenarios'] + ['Database/' + k for k in
                                   ('Crop', 'Soil', 'Weather', 'Management', 'Rotation', 'Biomatter', 'Format',
                                    'Output')]:
        check(os.path.isdir(os.path.join(project, folder)), 'the project folder %s' % folder)

    # The weather database Perrindal imported: the sample's days and geolocation.
    weather = os.path.join(project, 'Database', 'Weather', 'perrindal_sample.ZEB')
    if check(os.path.isfile(weather), 'the weather database %s' % weather):
        values = daily_values(weather)
        tmax = values.get(0x02870001, {})
        check(tmax == known(sample, 1), 'the weather database holds the sample maximum temperatures')
        check(values.get(0x05820001, {}) == known(sample, 3), 'the weather database holds the sample rain, none missing')
        locations = [body for code, body in records(weather) if code == 0x5C]
        if check(locations, 'the weather database has a geolocation record'):
            options, latitude, longitude = struct.unpack_from('<Iff', locations[0], 0)
            check(options & 1 and abs(latitude + 28.75) < 1e-4 and abs(longitude - 31.9) < 1e-4,
                  'the geolocation is the sample station (%s %s)' % (latitude, longitude))

    # Both scenarios name that database, relative to their own file's folder: the wizard's
    # folder scenario and the project editor's rainfed.vdn.
    scenarios = os.path.join(project, 'Scenarios')
    for scenario in (os.path.join(scenarios, 'irrigated', '.Verdano_scenario'), os.path.join(scenarios, 'rainfed.vdn')):
        named = None
        if check(os.path.isfile(scenario), 'the scenario %s' % scenario):
            for line in open(scenario, encoding='latin-1'):
                if line.startswith('weather_database='):
                    named = line.strip().split('=', 1)[1].replace('\\', '/')
            check(named and os.path.realpath(os.path.join(os.path.dirname(scenario), named)) ==
                  os.path.realpath(weather), 'the scenario %s names the weather database (%s)' % (scenario, named))

    # Each run's output in its scenario's folder: irrigated/ for the folder, rainfed/ beside rainfed.vdn;
    # none in the folder that holds the .vdn files. The model ran there on the scenario's own file.
    for folder, file in (('irrigated', 'irrigated/.Verdano_scenario'), ('rainfed', 'rainfed.vdn')):
        for name in ('daily.ZEB', 'season.ZEB', 'schedule.txt'):
            check(os.path.isfile(os.path.join(scenarios, folder, 'Output', name)), 'the run of %s wrote %s' % (file, name))
        schedule = os.path.join(scenarios, folder, 'Output', 'schedule.txt')
        if os.path.isfile(schedule):
            lines = open(schedule).read().splitlines()
            first = lines[0] if lines else ''
            check(first == 'Verdano stand-in run of %s' % os.path.join(scenarios, file),
                  'the run of %s was a run of that file (%s)' % (file, first))
            # The period the scenario was given, January 2021, not a new scenario's own.
            days = lines[1].rsplit(', ', 1)[-1] if len(lines) > 1 else ''
            check(days == 'days 2021001 to 2021031', 'the run of %s ran its period (%s)' % (file, days))
    check(not os.path.exists(os.path.join(scenarios, 'Output')), 'no output beside the .vdn files')
    check(not os.path.exists(os.path.join(scenarios, 'rainfed', '.Verdano_scenario')),
          'rainfed/ is the folder of rainfed.vdn, no scenario of its own')
    check(not os.path.exists(os.path.join(scenarios, 'irrigated.vdn')), 'no irrigated.vdn beside the folder irrigated/')

    # The refused names: each message names the scenario that holds the name.
    clashes = os.path.join(out, 'name_clashes.txt')
    said = open(clashes).read() if os.path.isfile(clashes) else ''
    for holder, name in ((os.path.join(scenarios, 'irrigated'), 'irrigated'),
                         (os.path.join(scenarios, 'rainfed.vdn'), 'rainfed')):
        check('The scenario %s already holds the name %s: choose another name.' % (holder, name) in said,
              'the refusal of the name %s names %s' % (name, holder))

    # The values of each file handed from one program to the next are compared by the handover rows
    # (examples/journey/handover.cpp); here: the files are there.
    for name in ('daily', 'season'):
        for run in ('irrigated', 'rainfed'):
            check(os.path.isfile(os.path.join(out, 'report_export', '%s_%s.csv' % (run, name))),
                  'Falvenor_debug exported the %s output of %s through the report format' % (name, run))

    # The daily output viewed: the viewer ends with status 1 when its charts hold no value, which ends the
    # main job; what it said goes to skellimar_errors.txt.
    said = os.path.join(out, 'skellimar_errors.txt')
    check(os.path.isfile(said) and 'none of the daily series' not in open(said).read(),
          'the Skellimar charts hold the run\'s values')
    png = os.path.join(out, 'skellimar.png')
    check(os.path.isfile(png) and os.path.getsize(png) > 1000 and open(png, 'rb').read(8) == b'\x89PNG\r\n\x1a\n',
          'the Skellimar screenshot %s' % png)

    # Mollrane: one row per day, the level caption.
    collated = os.path.join(out, 'run_collated.txt')
    if check(os.path.isfile(collated), 'the collated table'):
        lines = open(collated).read().splitlines()
        header = lines[0].split('\t') if lines else []
        check(header[-1:] == ['scenario'], 'the collated table has the level caption (%s)' % header[-1:])
        rows = [line.split('\t') for line in lines[1:] if line]
        check(len(rows) == 62, 'the collated table has one row per day of each scenario (%d)' % len(rows))
        for name in ('irrigated', 'rainfed'):
            of_scenario = [row for row in rows if row[-1] == name]
            check(len(of_scenario) == 31, 'the collated table has 31 rows of %s (%d)' % (name, len(of_scenario)))

    # Fenwarrow: one ACMO row per scenario.
    acmo = os.path.join(out, 'acmo.csv')
    if check(os.path.isfile(acmo), 'the ACMO table'):
        rows = [line for line in open(acmo).read().splitlines() if line.startswith('*,') and 'Verdano' in line]
        check(len(rows) == 2, 'one ACMO row for each scenario, of either form (%d)' % len(rows))

    # Falvenor_debug: the weather database as a table and a workbook (a handover row compares their values).
    for name in ('perrindal_sample.csv', 'perrindal_sample.xls'):
        check(os.path.isfile(os.path.join(out, 'run_export', name)), 'the exported %s' % name)

    for failure in failures:
        print('FAILED: %s' % failure)
    print('%d checks failed' % len(failures) if failures else 'every file of the chain checked')
    return 1 if failures else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: check_main_job.py <output folder>')
    sys.exit(main(sys.argv[1]))
