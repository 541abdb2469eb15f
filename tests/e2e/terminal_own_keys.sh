# The player's own keys from $XDG_CONFIG_HOME/glix/keys (here $HOME/.config, as the pane sets
# no XDG_CONFIG_HOME): I chooses the keyboard as K does, D and W steer as the arrows, and a
# key file with a line it cannot read is named with the line before anything starts.
source "$(dirname "$0")/terminal_tmux.bash"

mkdir -p "$WORK/.config/glix"
printf '# mine\nd right\nw up\ni k\n' >"$WORK/.config/glix/keys"

start_glix || { fail "glix did not start"; finish; }
expect_title
tmux_ send-keys -t glix 1
expect_text 13 10 "(J)oystick OR (K)eyboard"
tmux_ send-keys -t glix i
expect_text 12 16 "GET READY !" || finish
expect_text 2 31 "LIVES  5" 10
# The worm heads up from row 19, column 20: D turns it right, W up again.
wait_for_head() {
  local how=$1 target=$2 row column i
  for ((i = 0; i < 150; i++)); do
    read -r row column <<<"$(head_cell)"
    if [ -n "${row:-}" ]; then
      case $how in
        right) [ "$column" -ge "$target" ] && return 0 ;;
        up) [ "$row" -le "$target" ] && return 0 ;;
      esac
    fi
    sleep 0.02
  done
  fail "the worm did not go $how to $target: at ${row:-?},${column:-?}"
}
tmux_ send-keys -t glix d
wait_for_head right 24
read -r row_turned _ <<<"$(head_cell)"
tmux_ send-keys -t glix w
wait_for_head up $((${row_turned:-19} - 3))
kill -TERM "$(glix_pid)"
expect_exit_status 143
expect_terminal_restored "after playing with one's own keys"

printf 'd right\nw upward\n' >"$WORK/.config/glix/keys"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK" XDG_CONFIG_HOME= "$GLIX" --terminal \
  </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 1 ] || fail "a bad key file exits $status"
[[ "$err" == "glix: $WORK/.config/glix/keys: line 2: no key is called 'upward'; a key is "* ]] ||
  fail "a bad key file says '$err'"
finish
