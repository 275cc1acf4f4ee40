import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { DateCalendarHost } from "./date-calendar-host";
import { PanelDialog } from "./panel-dialog";

/** A collection dialog in small: a date field in a modal panel, closed by Escape. */
function DateInDialog({ onClose, onDate }: { onClose: () => void; onDate: (value: string) => void }) {
  const [open, setOpen] = useState(true);
  const [date, setDate] = useState("2025-03-15");
  return (
    <>
      <DateCalendarHost />
      <PanelDialog
        open={open}
        onClose={() => {
          setOpen(false);
          onClose();
        }}
        title="Încasează factura FCT-0041"
      >
        <label>
          Data plății
          <input
            type="date"
            value={date}
            onChange={(e) => {
              setDate(e.target.value);
              onDate(e.target.value);
            }}
          />
        </label>
      </PanelDialog>
    </>
  );
}

describe("the client's calendar on a date field", () => {
  it("opens in place of the engine's picker, takes a picked day, and Escape closes it alone", async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    const onDate = vi.fn();
    // A form's own Escape, as the invoice form listens for it.
    const formEscape = vi.fn();
    window.addEventListener("keydown", (e) => e.key === "Escape" && formEscape());
    render(<DateInDialog onClose={onClose} onDate={onDate} />);
    const field = await screen.findByLabelText("Data plății");

    // The click's default action is what opens the engine's own picker.
    let clickPrevented: boolean | null = null;
    field.addEventListener("click", (e) => (clickPrevented = e.defaultPrevented), { once: true });
    await user.click(field);
    expect(clickPrevented).toBe(true);
    const calendar = await screen.findByRole("dialog", { name: "Calendar" });

    await user.click(await screen.findByRole("button", { name: /, 20 martie 2025/ }));
    expect(onDate).toHaveBeenLastCalledWith("2025-03-20");
    await waitFor(() => expect(calendar).not.toBeInTheDocument());
    expect(field).toHaveFocus();

    await user.click(field);
    await screen.findByRole("dialog", { name: "Calendar" });
    fireEvent.keyDown(field, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Calendar" })).toBeNull());
    expect(onClose).not.toHaveBeenCalled();
    expect(formEscape).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "Încasează factura FCT-0041" })).toBeInTheDocument();

    // With no calendar open, Escape is the dialog's again.
    fireEvent.keyDown(field, { key: "Escape" });
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });

  it("closes on typing, so the typed date goes into the field", async () => {
    const user = userEvent.setup();
    render(
      <>
        <DateCalendarHost />
        <input type="date" aria-label="Data" defaultValue="" />
      </>,
    );
    const field = screen.getByLabelText("Data");
    await user.click(field);
    await screen.findByRole("dialog", { name: "Calendar" });
    fireEvent.keyDown(field, { key: "1" });
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Calendar" })).toBeNull());
  });

  it("opens on Space, and Space does nothing else", async () => {
    render(
      <>
        <DateCalendarHost />
        <input type="date" aria-label="Data" defaultValue="2025-03-15" />
      </>,
    );
    const field = screen.getByLabelText("Data");
    field.focus();
    // fireEvent answers false when the default action (the page's scroll) was stopped.
    expect(fireEvent.keyDown(field, { key: " ", code: "Space" })).toBe(false);
    await screen.findByRole("dialog", { name: "Calendar" });
    expect(field).toHaveValue("2025-03-15");
  });
});
