import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { Pagination } from "./pagination";

const noop = () => undefined;

describe("pagination bar", () => {
  it("shows only the range and the size select for a single page", () => {
    render(<Pagination page={1} perPage={25} total={20} onPageChange={noop} onPerPageChange={noop} />);
    expect(screen.getByText("Afișează 1–20 din 20")).toBeInTheDocument();
    expect(screen.getByLabelText("Pe pagină:")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Pagina următoare" })).toBeNull();
  });

  it("pages through a long list", async () => {
    const user = userEvent.setup();
    const onPageChange = vi.fn();
    const onPerPageChange = vi.fn();
    render(<Pagination page={10} perPage={25} total={500} onPageChange={onPageChange} onPerPageChange={onPerPageChange} />);
    const labels = screen.getAllByRole("button").map((b) => b.textContent || b.getAttribute("aria-label"));
    expect(labels).toEqual(["Pagina anterioară", "1", "9", "10", "11", "20", "Pagina următoare"]);
    expect(screen.getAllByText("…")).toHaveLength(2);
    expect(screen.getByRole("button", { name: "10" })).toHaveAttribute("aria-current", "page");
    await user.click(screen.getByRole("button", { name: "Pagina următoare" }));
    expect(onPageChange).toHaveBeenCalledWith(11);
    await user.selectOptions(screen.getByLabelText("Pe pagină:"), "50");
    expect(onPerPageChange).toHaveBeenCalledWith(50);
  });

  it("disables previous on the first page and next on the last", () => {
    const { rerender } = render(<Pagination page={1} perPage={10} total={30} onPageChange={noop} onPerPageChange={noop} />);
    expect(screen.getByRole("button", { name: "Pagina anterioară" })).toBeDisabled();
    rerender(<Pagination page={3} perPage={10} total={30} onPageChange={noop} onPerPageChange={noop} />);
    expect(screen.getByRole("button", { name: "Pagina următoare" })).toBeDisabled();
  });

  it("says so for an empty list", () => {
    render(<Pagination page={1} perPage={25} total={0} onPageChange={noop} onPerPageChange={noop} />);
    expect(screen.getByText("Niciun rezultat")).toBeInTheDocument();
  });

  it("draws nothing for a list with no answer, loading or failed, rather than call it empty", () => {
    const { container } = render(<Pagination page={1} perPage={25} total={undefined} onPageChange={noop} onPerPageChange={noop} />);
    expect(container).toBeEmptyDOMElement();
  });
});
