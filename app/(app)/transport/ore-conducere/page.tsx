import { DrivingHoursPage } from "@/components/transport/hours/DrivingHoursPage";

export default function Page() {
  return <DrivingHoursPage />;
}
