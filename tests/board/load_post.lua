-- wrk: each request posts the same lost game under a name of its own, made distinct by a
-- note line, so that every post is a new entry; the ids of the posts acknowledged (201) are
-- kept for the check afterwards, and the names of all the posts sent.
local recording = io.open(os.getenv("GLIX_LOAD_RECORDING")):read("a")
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
  local name = string.format("t%d-%d", number, count)
  sent = sent .. name .. "\n"
  return wrk.format("POST", "/api/games?name=" .. name, {["Content-Type"] = "text/plain"},
                    recording .. "# " .. name .. "\n")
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
