import "@testing-library/jest-dom/vitest";
import "fake-indexeddb/auto";
import { configure } from "@testing-library/react";

// A loaded CI machine can take seconds to render a large form; waiting longer loses nothing.
configure({ asyncUtilTimeout: 5_000 });
