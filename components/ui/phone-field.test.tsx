import { useState } from "react";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { PhoneField } from "./phone-field";

function Harness({ onChange, error }: { onChange: (v: string) => void; error?: string }) {
  const [value, setValue] = useState("");
  return (
    <PhoneField
      value={value}
      error={error}
      onChange={(v) => {
        setValue(v);
        onChange(v);
      }}
    />
  );
}

describe("phone field", () => {
  it("reports a Romanian number in E.164 form and the empty text when cleared", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    const input = await screen.findByPlaceholderText("Număr de telefon");
    await user.type(input, "722000111");
    expect(onChange).toHaveBeenLastCalledWith("+40722000111");
    await user.clear(input);
    expect(onChange).toHaveBeenLastCalledWith("");
  });

  it("shows the error under the field", async () => {
    render(<Harness onChange={() => undefined} error="Număr invalid" />);
    expect(await screen.findByText("Număr invalid")).toBeInTheDocument();
  });
});
