"use client";

import { useEffect, useRef, useState } from "react";
import { ConnectInBrowserFlow, type ConnectFlowOptions, type ConnectFlowState } from "./connect-in-browser-flow";

/** One card's browser connection; the wait ends when the card leaves the page. */
export function useConnectInBrowserFlow(options: ConnectFlowOptions): { state: ConnectFlowState; start: () => void; check: () => void } {
  const optionsRef = useRef(options);
  optionsRef.current = options;
  const flowRef = useRef<ConnectInBrowserFlow | null>(null);
  const [state, setState] = useState<ConnectFlowState>("idle");
  flowRef.current?.setOptions(options);

  useEffect(() => {
    // A new flow per mount: StrictMode's second run must not reuse a disposed one.
    const flow = new ConnectInBrowserFlow(optionsRef.current);
    flowRef.current = flow;
    setState(flow.state);
    const off = flow.subscribe(setState);
    return () => {
      off();
      flow.dispose();
      flowRef.current = null;
    };
  }, []);

  return {
    state,
    start: () => void flowRef.current?.start(),
    check: () => void flowRef.current?.check(),
  };
}
