import { LeavePage } from "@/components/hr/LeavePage";

export default function Page() {
  return <LeavePage />;
}
