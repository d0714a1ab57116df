-- Neovim's own language client against zenk-par lsp, run headless by
-- neovim_test.sh: findings in an SCC.INI of code page 437, a quick fix that
-- takes one away, a keyword's hover, and a jump from a help reference to
-- its topic. Ends Neovim with status 0 when every check holds.

local folder = vim.env.ZENK_TEST_FOLDER
local server = vim.env.ZENK_PAR
local failures = {}

local function check(ok, what)
  if not ok then
    table.insert(failures, what)
    io.stderr:write('FAIL: ' .. what .. '\n')
  end
end

local function finish()
  if #failures == 0 then
    io.stderr:write('neovim: every check passed\n')
    vim.cmd('qall!')
  else
    vim.cmd('cquit! 1')
  end
end

-- The findings of the buffer with the given code, after the client has
-- them.
local function findings(code)
  local out = {}
  for _, d in ipairs(vim.diagnostic.get(0)) do
    if code == nil or d.code == code then table.insert(out, d) end
  end
  return out
end

local function wait_for(what, condition)
  check(vim.wait(10000, condition, 20), 'waited in vain for ' .. what)
end

-- The INI (its line 1 holds bytes 0x80 to 0xFF), opened as the operator
-- opens it: README's setup reads it as code page 437 and starts the server.
vim.cmd('edit ' .. folder .. '/SCC.INI')
check(vim.bo.fileencoding == 'cp437', 'the INI is read as code page 437, not ' .. vim.bo.fileencoding)
wait_for('the server attached', function() return next(vim.lsp.buf_get_clients(0)) ~= nil end)
local client_id = next(vim.lsp.buf_get_clients(0))
wait_for('the findings', function() return #findings('ZK101') > 0 end)

-- Every finding of lint at its line and columns, none for the letters.
local lint = vim.fn.json_decode(vim.fn.system({ server, 'lint', '--format=json', folder .. '/SCC.INI' }))
local expected, got = {}, {}
for _, f in ipairs(lint) do
  if f.line > 0 then
    table.insert(expected, string.format('%s %d:%d', f.code, f.line - 1, f.column - 1))
  end
end
for _, d in ipairs(vim.diagnostic.get(0)) do
  if d.lnum > 0 or d.col > 0 or d.code ~= 'ZK117' then
    -- The editor's column is UTF-16; on these lines one unit a byte of lint.
    table.insert(got, string.format('%s %d:%d', d.code or '', d.lnum, d.col))
  end
end
table.sort(expected)
table.sort(got)
check(vim.inspect(expected) == vim.inspect(got),
  'the findings are lint\'s: ' .. vim.inspect(got) .. ' against ' .. vim.inspect(expected))
for _, d in ipairs(vim.diagnostic.get(0)) do
  check(not d.message:find('code page 437'), 'no character is outside code page 437: ' .. d.message)
end

-- A quick fix on the unknown keyword: the finding goes.
local unknown = findings('ZK101')[1]
vim.api.nvim_win_set_cursor(0, { unknown.lnum + 1, unknown.col })
local chosen = nil
vim.ui.select = function(items, _, on_choice)
  -- The fix the server prefers: the keyword PACLENN is nearest to.
  local pick = nil
  for i, item in ipairs(items) do
    if item[2].isPreferred and pick == nil then pick = i end
  end
  check(pick ~= nil, 'a preferred quick fix is offered for ZK101')
  chosen = pick and items[pick][2].title
  on_choice(pick and items[pick], pick)
end
vim.lsp.buf.code_action()
wait_for('the fix applied', function() return chosen ~= nil end)
wait_for('ZK101 gone after "' .. tostring(chosen) .. '"', function() return #findings('ZK101') == 0 end)
check(vim.api.nvim_buf_get_lines(0, 1, 2, true)[1] == 'PACLEN 5', 'the fixed line: ' .. vim.api.nvim_buf_get_lines(0, 1, 2, true)[1])

-- Hover on a keyword: its range and default.
vim.api.nvim_win_set_cursor(0, { 3, 2 })
local replies = vim.lsp.buf_request_sync(0, 'textDocument/hover', vim.lsp.util.make_position_params(), 5000)
local hover = replies and replies[client_id] and replies[client_id].result
local text = hover and hover.contents and hover.contents.value or ''
check(text:find('PACLEN', 1, true) and text:find('1 to 256', 1, true), 'hover on PACLEN: ' .. text)

-- A help file: from ^Monitor^ to the head of its topic.
vim.cmd('edit ' .. folder .. '/TERMHELP.SCC')
wait_for('the same server for the help file', function()
  return next(vim.lsp.buf_get_clients(0)) == client_id
end)
local reference_line = vim.fn.search('\\^monitor\\^')
check(reference_line > 0, 'the help file holds the reference')
vim.api.nvim_win_set_cursor(0, { reference_line, vim.fn.col('.') + 1 })
vim.lsp.buf.definition()
local head_line = vim.fn.search('^\\\\\\\\Monitor', 'n')
wait_for('the jump to line ' .. head_line, function()
  return vim.api.nvim_win_get_cursor(0)[1] == head_line
end)

io.stderr:write('diagnostics seen: ' .. #got .. ', fix: ' .. tostring(chosen) .. ', jumped to ' .. head_line .. '\n')
vim.lsp.stop_client(client_id)
finish()
