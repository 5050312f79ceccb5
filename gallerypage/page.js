(function () {
  var table = document.getElementById('maps');
  var body = table.tBodies[0];
  var headings = table.tHead.rows[0].cells;
  var sortedBy = -1, downwards = false;
  function keyOf(row, column) {
    var cell = row.cells[column];
    return cell.hasAttribute('data-value') ? cell.getAttribute('data-value') : cell.textContent;
  }
  function compare(x, y, numeric) {
    if (!numeric) return x.localeCompare(y, undefined, { sensitivity: 'base', numeric: true });
    return Number(x) - Number(y);
  }
  function sortBy(column, down) {
    var numeric = headings[column].getAttribute('data-type') === 'number';
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = keyOf(a, column), y = keyOf(b, column);
      // Maps without figures stay at the end, whichever way the column runs.
      if (numeric) {
        if (x === '' || y === '') return (x === '' ? 1 : 0) - (y === '' ? 1 : 0);
      }
      var order = compare(x, y, numeric);
      return down ? -order : order;
    });
    rows.forEach(function (row) { body.appendChild(row); });
    for (var i = 0; i !== headings.length; ++i)
      headings[i].setAttribute('aria-sort', i === column ? (down ? 'descending' : 'ascending') : 'none');
    sortedBy = column;
    downwards = down;
  }
  Array.prototype.forEach.call(headings, function (heading, column) {
    heading.addEventListener('click', function () {
      sortBy(column, sortedBy === column ? !downwards : false);
    });
  });
  // Filters: a row shows when it passes every filter that is set. The water and fairness filters read the
  // columns whose headings name them; a map without the figure does not pass a filter on it.
  var players = document.getElementById('players');
  var water = document.getElementById('water');
  var fairness = document.getElementById('fairness');
  function columnsOf(kind) {
    var found = [];
    for (var i = 0; i !== headings.length; ++i)
      if (headings[i].getAttribute('data-filter') === kind) found.push(i);
    return found;
  }
  var waterColumns = columnsOf('water'), fairnessColumns = columnsOf('fairness');
  function watery(row) {
    var wanted = water.value;
    if (wanted === '' || waterColumns.length === 0) return true;
    var share = keyOf(row, waterColumns[0]);
    if (share === '') return false;
    if (wanted === 'none') return Number(share) === 0;
    if (wanted === 'some') return Number(share) > 0;
    return Number(share) >= 25;
  }
  function fairEnough(row) {
    if (fairness.value === '') return true;
    var least = Number(fairness.value);
    return fairnessColumns.every(function (column) {
      var value = keyOf(row, column);
      return value !== '' ? Number(value) >= least : false;
    });
  }
  function forPlayers(row) {
    if (players.value === '') return true;
    return (row.getAttribute('data-players') || '').split(' ').indexOf(players.value) !== -1;
  }
  function filter() {
    var shown = 0;
    Array.prototype.forEach.call(body.rows, function (row) {
      row.hidden = !(forPlayers(row) ? (watery(row) ? fairEnough(row) : false) : false);
      if (!row.hidden) ++shown;
    });
    table.setAttribute('data-shown', String(shown));
  }
  // A page without the land has no filters.
  var filters = [players, water, fairness].filter(function (control) { return control !== null; });
  filters.forEach(function (control) {
    control.addEventListener('input', filter);
    control.addEventListener('change', filter);
  });
  // A link may open the page sorted and filtered: index.html#sort=2 or #sort=2-down, and after a comma or
  // alone players=4, water=none, water=some, water=much or fairness=0.5.
  window.location.hash.replace(/^#/, '').split(',').forEach(function (part) {
    var sort = /^sort=([0-9]+)(-down)?$/.exec(part);
    if (sort) {
      if (headings.length > Number(sort[1])) sortBy(Number(sort[1]), sort[2] === '-down');
      return;
    }
    var setting = /^(players|water|fairness)=([0-9a-z.]+)$/.exec(part);
    if (setting) {
      if (document.getElementById(setting[1])) document.getElementById(setting[1]).value = setting[2];
    }
  });
  if (filters.length === 3) filter();
  table.setAttribute('data-ready', 'yes');
})();
