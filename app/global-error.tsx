"use client";

import { AppErrorView, type ErrorViewProps } from "@/components/layout/error-view";
import "./globals.css";

/** A failure in the root layout itself: the page is rebuilt around the same message. */
export default function GlobalError(props: ErrorViewProps) {
  return (
    <html lang="ro">
      <body>
        <AppErrorView {...props} />
      </body>
    </html>
  );
}
