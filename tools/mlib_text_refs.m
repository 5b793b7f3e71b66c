% Reference values for the text and file tests of the matrix runtime (tests/mlib/TextTest.cpp,
% FileTest.cpp): sprintf with format recycling, int2str, str2num, disp, and a fscanf sequence,
% as Octave gives them.
% Run once with Debian's Octave:  octave-cli -q tools/mlib_text_refs.m
% and paste the printed rows into the tables of that test. CI never runs this script.
%
% Left out on purpose (our runtime differs there from Octave 7): %s or %c of a value that is
% not a character code (Octave prints nothing or a UTF-8 sequence; we print the number as %g),
% %d of an integer beyond -2^63 (Octave saturates; we print %g), and complex arguments.
1;

function s = num(v)
  % A double as C++ source text, NaN and Inf spelled as the runtime's constants.
  if isnan(v)
    s = "NaN";
  elseif isinf(v)
    if v > 0, s = "Inf"; else, s = "-Inf"; end
  elseif v == 0 && 1 / v < 0
    s = "-0.0";
  else
    s = sprintf("%.17g", v);
  end
end

function s = cstr(t)
  % A text as a C++ string literal (octal escapes for anything but plain printable ASCII).
  t = double(t);
  s = "\"";
  for c = t(:).'
    if c == 34 || c == 92
      s = [s "\\" char(c)];
    elseif c >= 32 && c < 127
      s = [s char(c)];
    else
      s = [s sprintf("\\%03o", c)];
    end
  end
  s = [s "\""];
end

function s = arg(a)
  % One sprintf argument: T("text") or N(rows, cols, {column-order values}).
  if ischar(a)
    s = ["T(" cstr(a) ")"];
  else
    parts = arrayfun(@num, a(:).', "UniformOutput", false);
    s = sprintf("N(%d, %d, {%s})", rows(a), columns(a), strjoin(parts, ", "));
  end
end

printf("// sprintf: {format, {arguments}, expected}\n");
cases = {
  {"%d,", {[1 2 3]}}
  {"%d", {pi}}
  {"%5d|", {1.5}}
  {"%.2d|", {1.5}}
  {"%d", {1e10 + 0.5}}
  {"%d", {1e20}}
  {"%d", {2^53}}
  {"%d", {123456789012}}
  {"%d", {-0}}
  {"%i", {3.0000000001}}
  {"%d|%i|%u", {NaN, Inf, -Inf}}
  {"%x|%o|%X", {1.5, 8.25, 255}}
  {"%u|%x", {-3, -3}}
  {"%f|%5.2f|%-6.1f|%e", {Inf, NaN, -Inf, NaN}}
  {"%+f|% d|%-+8.2f|%08.3e|%#f", {NaN, Inf, Inf, -Inf, NaN}}
  {"%s|", {[72 105]}}
  {"%s|", {"Hi"}}
  {"%s-", {[65 66 67]}}
  {"%s|", {[65 66; 67 68]}}
  {"%d %s|", {"abc"}}
  {"%d %s|", {[97 98 99]}}
  {"%d-%s|", {5, [65 66], 7}}
  {"%c|", {"AB"}}
  {"%c", {65.5}}
  {"%c%c", {"abc"}}
  {"%5s|%-5s|%.1s|", {"ab", "cd", "ef"}}
  {"%5c|", {65}}
  {"%s", {3}}
  {"%d and %d\n", {1, 2, 3}}
  {"%d %d|", {1}}
  {"%s and %s", {"a"}}
  {"%d %d\n", {[1 2; 3 4]}}
  {"%5.2f %5.2f\n", {[1 2 3]}}
  {"%d", {}}
  {"a %d b", {}}
  {"\n%d", {}}
  {"100%%", {}}
  {"%d%%", {}}
  {"%d%%", {5}}
  {"hello", {}}
  {"hello", {1, 2}}
  {"hello %d", {1, 2}}
  {"%%d", {5}}
  {"a %d b", {[]}}
  {"[%5d]", {[]}}
  {"%d|", {[], 5, []}}
  {"%s|", {"", "x"}}
  {"a%sb", {""}}
  {"x%s", {zeros(1, 0)}}
  {"%d|", {1, "ab", 2}}
  {"%s=%d;", {"ab", 1, "cd", 2}}
  {"%d %s\n", {5, "xy", 6, "zw"}}
  {"x%%y%d", {5}}
  {"%*d|", {5, 3}}
  {"%.*f|", {2, pi}}
  {"%ld|%hd|%lu", {5, 6, 7}}
  {"%g|%G", {1e-10, 1e20}}
  {"%e|%E", {12345, 1.5}}
  {"%-3d|%03d|%+3d", {1, 2, 3}}
  {"%#o|%#x", {8, 255}}
  {"% d", {5}}
  {"%3.0f", {62.5}}
  {"%.2f", {2.675}}
  {"%.0f %.0f %.0f", {0.5, 1.5, 2.5}}
  {"%f|%g|%d", {-0, -0, -0}}
  {"%5.1d|%-8d|%+.3d|", {pi, 2.5, 2.5}}
  {"%d|", {[1 NaN 2.5 -Inf]}}
  {"%d", {-2^63}}
  {"%.10g|%.17g", {0.1, 0.1}}
  {"Computing band %3.0f Hz...\nPress ESC to abort the operation.", {63}}
  {"\t%i", {[63 125 250 500 1000 2000 4000 8000]}}
  {"\t%.2f", {0.123456}}
  {"%.2fHz", {1.6}}
};
for k = 1:numel(cases)
  c = cases{k};
  args = cellfun(@arg, c{2}, "UniformOutput", false);
  out = sprintf(c{1}, c{2}{:});
  printf("    {%s, {%s}, %s},\n", cstr(c{1}), strjoin(args, ", "), cstr(out));
end

printf("// int2str: {rows, cols, {column-order values}, {expected rows}}\n");
cases = {2.5, -2.5, 0.4, -0.4, 1e10, NaN, -Inf, 1.5e15, [1.2 3.7; -0.5 4], [1 NaN -Inf], [7; 123], [0 0]};
for k = 1:numel(cases)
  x = cases{k};
  out = int2str(x);
  lines = arrayfun(@(r) cstr(out(r, :)), 1:rows(out), "UniformOutput", false);
  parts = arrayfun(@num, x(:).', "UniformOutput", false);
  printf("    {%d, %d, {%s}, {%s}},\n", rows(x), columns(x), strjoin(parts, ", "), strjoin(lines, ", "));
end

printf("// str2num: {text, numeric, rows, cols, {column-order values}}\n");
cases = {"1 2 3", "1e-3", "-inf", "-Inf", "Inf", "nan", "NaN", "NA", "1,2;3,4", "abc", "", "   ", ...
         "  5  ", "1 2; 3", "+5", ".5", "5.", "1e", "1 -2", "1,,2", "1,;2", ";1", "1;", "1d3", ...
         "1E+2", "INF", "1.2.3", "--5", "1\t2", "1 2\n3 4", "1 2\r\n3 4", "[1 2]", "-.5e-1", ...
         "1e400", "-1e400", "4e-330", "- 5", "1 2 3;", "1;;2", "12abc", "Inf -Inf NaN", "3,", ",3", ...
         "1 2,3", "1e+", "e5", "0.1", "0.30000000000000004", "1.7976931348623157e308", ...
         "4.9406564584124654e-324", "-0"};
for k = 1:numel(cases)
  [m, state] = str2num(cases{k});
  parts = arrayfun(@num, m(:).', "UniformOutput", false);
  printf("    {%s, %d, %d, %d, {%s}},\n", cstr(cases{k}), state, rows(m), columns(m), strjoin(parts, ", "));
end

printf("// disp: {rows, cols, {column-order values}, expected output}\n");
cases = {5, -5, pi, -pi, 0, -0.5, NaN, Inf, -Inf, 1e10, 123456, 1234567, 12345678, 0.001, 0.01, ...
         0.012345, 0.099, 0.1, 1234.5, 12345.6, 100000.5, [1 2 3], [10 -2], [1.5 2.25], [100.5 2.25], ...
         [1; 2], [1 NaN 3], [1.5 NaN -Inf], [1 1e6], [0.001 1000.5], [1 123456], [1 1234567], ...
         [0.01 0.02], [0.5 1.5], [-1 -12345], [0.1 100.5], [0.01 100.5], [NaN 1.5], [Inf 2], ...
         [NaN NaN], [1; -Inf], [1 2; 3 4], [0 1.5], [0.5; 0.25], zeros(0, 3)};
for k = 1:numel(cases)
  x = cases{k};
  out = evalc("disp(x)");
  parts = arrayfun(@num, x(:).', "UniformOutput", false);
  printf("    {%d, %d, {%s}, %s},\n", rows(x), columns(x), strjoin(parts, ", "), cstr(out));
end

printf("// fscanf: the file %s, then {format, text result, expected}\n", cstr("1.5 abc 2\n  -Inf NaN 3e2x 7\n"));
name = [tempname() ".txt"];
fid = fopen(name, "w");
fprintf(fid, "1.5 abc 2\n  -Inf NaN 3e2x 7\n");
fclose(fid);
fid = fopen(name, "r");
fmts = {"%f", "%f", "%s", "%f", "%f", "%f", "%f", "%s", "%f", "%f", "%s"};
for k = 1:numel(fmts)
  r = fscanf(fid, fmts{k}, 1);
  if ischar(r)
    printf("    {%s, true, %s, {}},\n", cstr(fmts{k}), cstr(r));
  else
    parts = arrayfun(@num, r(:).', "UniformOutput", false);
    printf("    {%s, false, \"\", {%s}},\n", cstr(fmts{k}), strjoin(parts, ", "));
  end
end
% The same file read by the full forms: every number up to the first mismatch, then every word.
frewind(fid);
r = fscanf(fid, "%f");
parts = arrayfun(@num, r(:).', "UniformOutput", false);
printf("    // fscanf(fid, \"%%f\") from the start: {%s}\n", strjoin(parts, ", "));
r = fscanf(fid, "%s");
printf("    // then fscanf(fid, \"%%s\"): %s\n", cstr(r));
fclose(fid);
delete(name);
