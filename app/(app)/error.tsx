"use client";

import { AppErrorView, type ErrorViewProps } from "@/components/layout/error-view";

export default function SignedInError(props: ErrorViewProps) {
  return <AppErrorView {...props} />;
}
