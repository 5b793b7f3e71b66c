% Result shapes of linear indexing and linear deletion, as Octave gives them; prints the
% C++ table rows of tests/mlib/MatrixTest.cpp. Run: octave-cli -q tools/mlib_index_refs.m
1;
function s = vals(v)
  s = strjoin(arrayfun(@(e) sprintf('%g', e), v(:)', 'UniformOutput', false), ', ');
end
function row(xname, idx, y)
  printf('    {"%s", {%s}, %d, %d, %s, %d, %d, {%s}},\n', xname, vals(idx), rows(idx), ...
         columns(idx), mat2str(islogical(idx)), rows(y), columns(y), vals(y));
end
xs = struct('r', [1 2 3 4], 'c', [1; 2; 3; 4], 'm', magic(3), 's', 7);
reads = {
  'r', [2 3]; 'r', [2; 3]; 'c', [2 3]; 'm', [2 3]; 'm', [2; 3]; 'm', [1 2; 3 4];
  'r', [1 2; 3 4]; 's', [1 1 1]; 's', [1; 1]; 'r', logical([1 0 1 1]); 'r', logical([1; 0; 1; 1]);
  'c', logical([1 0 1 1]); 'm', logical([1 0 1 1]); 'm', logical([1; 0; 1; 1]);
  'm', magic(3) > 4; 'm', magic(3) == 9; 'r', logical([1 0; 1 1]);
  'r', zeros(0, 0); 'm', zeros(0, 0); 'r', zeros(1, 0); 'm', zeros(1, 0); 'm', zeros(0, 1);
  'r', logical([0 0 0 0]); 'm', false(3); 'm', logical([0 0]); 's', true; 's', false;
  'm', logical(zeros(0, 0))};
printf('// x(i)\n');
for k = 1:rows(reads)
  x = xs.(reads{k, 1}); i = reads{k, 2};
  row(reads{k, 1}, i, x(i));
end
dels = {'r', [2 3]; 'c', [1 4]; 'm', 1; 's', 1; 'r', [1 2 3 4]; 'c', [1 2 3 4];
        'r', logical([1 0 1 0]); 'm', false(3); 'm', zeros(0, 0)};
printf('// x(i) = []\n');
for k = 1:rows(dels)
  x = xs.(dels{k, 1}); i = dels{k, 2};
  x(i) = [];
  row(dels{k, 1}, i, x);
end
