-- wrk: each request posts the lost game under a name of its own, "t" and a number K, with K
-- more looks for a key at the skill prompt (which draw as many random numbers), so that its
-- mushrooms come elsewhere and most posts are new plays; one that comes out as a play posted
-- before is a duplicate, not acknowledged as new. The ids of the posts acknowledged (201)
-- are kept for the check afterwards, and the names of all the posts sent.
local header = io.open(os.getenv("GLIX_LOAD_HEADER")):read("a")
local rest = io.open(os.getenv("GLIX_LOAD_REST")):read("a")
local thread_number = 0
local threads = {}

function setup(thread)
  thread:set("number", thread_number)
  thread_number = thread_number + 1
  table.insert(threads, thread)
end

function init(args)
  count = 0
  acked = ""
  sent = ""
  failed = 0
end

function request()
  count = count + 1
  local looks = count * 8 + number  -- wrk runs fewer than 8 threads here
  local name = string.format("t%d", looks)
  sent = sent .. name .. "\n"
  -- A look at a prompt takes 10 ms of the game's time.
  local text = string.format("%sempty %d +%d\n%s", header, looks, looks * 10, rest)
  return wrk.format("POST", "/api/games?name=" .. name, {["Content-Type"] = "text/plain"}, text)
end

function response(status, headers, body)
  if status == 201 then
    acked = acked .. body:match('"id":"(%x+)"') .. "\n"
  else
    failed = failed + 1
  end
end

function done(summary, latency, requests)
  local out = io.open(os.getenv("GLIX_LOAD_ACKED"), "w")
  local names = io.open(os.getenv("GLIX_LOAD_SENT"), "w")
  local refused = 0
  for _, thread in ipairs(threads) do
    out:write(thread:get("acked"))
    names:write(thread:get("sent"))
    refused = refused + thread:get("failed")
  end
  out:close()
  names:close()
  io.stderr:write(string.format("posts not acknowledged: %d\n", refused))
end
