import { render, screen, waitFor } from "@testing-library/react";
import { Users } from "lucide-react";
import { describe, expect, it, vi } from "vitest";
import { lazyIcons } from "./lazy-icon";

describe("a menu icon fetched after the first paint", () => {
  it("keeps the icon's box until it arrives, then draws the real icon", async () => {
    let arrive: (m: { Users: typeof Users }) => void = () => undefined;
    const icons = lazyIcons<{ Users: typeof Users }>(() => new Promise((resolve) => (arrive = resolve)));
    const { container } = render(<icons.Users className="h-4 w-4" data-testid="icon" aria-hidden />);
    const stand = container.querySelector("svg")!;
    expect(stand.getAttribute("class")).toBe("h-4 w-4");
    expect(stand.getAttribute("width")).toBe("24");
    expect(stand.childElementCount).toBe(0);
    arrive({ Users });
    await waitFor(() => expect(container.querySelector("svg")!.childElementCount).toBeGreaterThan(0));
    expect(container.querySelector("svg")!.getAttribute("class")).toContain("h-4 w-4");
    expect(icons.Users).toBe(icons.Users);
  });

  it("tries again after a failed fetch when the next icon mounts", async () => {
    const importer = vi.fn<() => Promise<{ Users: typeof Users }>>().mockRejectedValueOnce(new Error("offline")).mockResolvedValue({ Users });
    const icons = lazyIcons(importer);
    const first = render(<icons.Users />);
    await waitFor(() => expect(importer).toHaveBeenCalledTimes(1));
    first.unmount();
    await Promise.resolve();
    const second = render(<icons.Users data-testid="again" />);
    await waitFor(() => expect(second.container.querySelector("svg")!.childElementCount).toBeGreaterThan(0));
    expect(importer).toHaveBeenCalledTimes(2);
    expect(screen.getByTestId("again")).toBeInTheDocument();
  });
});
