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
  // A link may open the page sorted: index.html#sort=2 or #sort=2-down.
  var wanted = /^#sort=([0-9]+)(-down)?$/.exec(window.location.hash);
  if (wanted) {
    if (headings.length > Number(wanted[1])) sortBy(Number(wanted[1]), wanted[2] === '-down');
  }
  table.setAttribute('data-ready', 'yes');
})();
