// The notice board's tide table: "Next day" (command "day 2") shows the next day's high waters,
// "Day 1" (command "first 3") the first day's, a click on a line of the list of days (command
// "LIClicked:<line>") that day's.
// The board's text index 0 names the day to show; other commands are left to the application.
class NoticeBoard {
    board = null;
    title = null;
    day = 1;
    tides = [ "06:12 and 18:40", "06:58 and 19:21", "07:40 and 20:03", "08:25 and 20:49",
              "09:14 and 21:38", "10:07 and 22:31", "11:03 and 23:27" ];

    constructor(widget, props) {
        board = widget;
        title = props.find("title.text");
        if (title == null)
            title = "High water";
        local days = board.child(4);
        if (days != null) {
            for (local i = 1; i <= tides.len(); ++i)
                days.setText("Day " + i, -1);
        }
    }

    function onCommand(command, sender) {
        local clicked = "LIClicked:";
        if (command.len() > clicked.len() && command.slice(0, clicked.len()) == clicked) {
            board.setText((command.slice(clicked.len()).tointeger() + 1).tostring(), 0);
            return true;
        }
        if (command == "first " + sender.mId) {
            board.setText("1", 0);
            return true;
        }
        if (command != "day " + sender.mId)
            return false;
        board.setText((day % tides.len() + 1).tostring(), 0);
        return true;
    }

    function onSetText(text, index) {
        if (index != 0)
            return false;
        local table = board.child(1);
        if (table == null)
            return false;
        day = text.tointeger();
        table.setText(title + ", day " + day + ": " + tides[(day - 1) % tides.len()]);
        return true;
    }
}
