import { TimesheetPage } from "@/components/hr/TimesheetPage";

export default function Page() {
  return <TimesheetPage />;
}
